// The link as the panel shows it, from one place: the status ("Connected" in
// green or "Not Connected" in red), its caption, the light beside it, the
// re-scan button, and the line that says why the link is not up or, while it
// is, how long ago the last data line came. A technician must not have to
// guess whether the port, the instrument or the cable is at fault, and the
// three never disagree: each text of the line belongs to one status.
#include <cmath>
#include <cstdio>
#include <string>

#include "link/connection_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// The port as the selector names it: "ttyUSB0", "pts/3", "kelvara-tty".
std::string PortName(int portNumber) {
    static const std::string kDev = "/dev/";
    const std::string device = ComPortDevice(portNumber);
    if (device.empty()) return "COM" + std::to_string(portNumber);
    if (device.compare(0, kDev.size(), kDev) == 0) return device.substr(kDev.size());
    const auto slash = device.find_last_of('/');
    return slash == std::string::npos ? device : device.substr(slash + 1);
}

std::string OpenFailureText(int portNumber, int failure) {
    if (failure == kComOpenNoPermission) {
        std::string device = ComPortDevice(portNumber);
        if (device.empty()) device = PortName(portNumber);
        return "No permission to open " + device +
               ": add your user to the dialout group (then log in again)";
    }
    return "Port " + PortName(portNumber) + " is busy or gone";
}

// Whole seconds since `time` on the layer's clock.
long SecondsSince(double time) {
    const double seconds = Timer() - time;
    return seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
}

std::string DataAge() {
    if (connection.lastDataLineTime < 0.0) return "no data line yet";
    return "last data line " + std::to_string(SecondsSince(connection.lastDataLineTime)) + " s ago";
}

// "Connected" while the configuration has been read and the instrument
// answers, and while an upload has the wire; "Not Connected" otherwise.
bool ShownConnected() {
    if (comPort == 0 || connection.portLost || connection.reopenDue) return false;
    if (connection.wireHeldForTransfer) return true;
    return linkState == kLinkProbing || linkState == kLinkConnected;
}

std::string ReasonText() {
    if (comPort != 0 && connection.portLost)
        return "Lost the instrument on " + PortName(comPort) +
               ": its port hung up or was unplugged; opening it again";
    if (connection.openFailure != 0)
        return OpenFailureText(connection.failedPort, connection.openFailure);
    if (comPort == 0) return "No port open: choose the instrument's serial port";
    const std::string port = PortName(comPort);
    if (connection.wireHeldForTransfer) return "Up loading a file from the instrument on " + port;
    if (connection.reopenDue)
        return "No answer from the instrument on " + port + "; opening its port again";
    const std::string step =
        std::to_string(connection.configStep) + " of " + std::to_string(ConfigurationStepCount());
    switch (linkState) {
        case kLinkStartOver: return "Connecting to the instrument on " + port;
        case kLinkReadingConfiguration:
            if (!connection.noAnswer) return "Reading configuration " + step;
            if (connection.configStep <= 1) return "No answer from the instrument on " + port;
            return "No answer from the instrument on " + port + " (configuration " + step + ")";
        case kLinkConfigurationRead:
            // Shown "Connected" at the next tick.
            if (awaitingReply) return "Reading configuration " + step;
            return "Configuration read; connecting to the instrument on " + port;
        case kLinkProbing:
            if (connection.noAnswer)
                return "Connected on " + port + "; the instrument does not answer the link check";
            return "Connected on " + port + "; " + DataAge() + ", checking the link";
        case kLinkConnected: return "Connected on " + port + "; " + DataAge();
    }
    return {};
}

}  // namespace

void ShowLinkReason() {
    // Each written only when it changes: the dispatcher calls this at every call.
    const int connected = ShownConnected() ? 1 : 0;
    if (connected != connection.connectedShown) {
        connection.connectedShown = connected;
        SetCtrlVal(mainPanel, PANEL_STATUS, connected ? "Connected" : "Not Connected");
        SetCtrlAttribute(mainPanel, PANEL_STATUS, ATTR_TEXT_COLOR, connected ? VAL_GREEN : VAL_RED);
        SetCtrlAttribute(mainPanel, PANEL_STATUSCAPTION, ATTR_TEXT_COLOR,
                         connected ? VAL_BLACK : VAL_RED);
        SetCtrlAttribute(mainPanel, PANEL_LINKLED, ATTR_DIMMED, connected ? 0 : 1);
        SetCtrlAttribute(mainPanel, PANEL_RESCAN, ATTR_VISIBLE, connected);
    }
    const std::string text = ReasonText();
    if (text == connection.reasonShown) return;
    connection.reasonShown = text;
    SetCtrlVal(mainPanel, PANEL_LINKREASON, text.c_str());
}

void NoteOpenResult(int portNumber, int result) {
    connection.failedPort = portNumber;
    connection.openFailure = result < 0 ? result : 0;
    if (result >= 0) {
        // A port opened (or given up): what happened to the last one is over.
        connection.portLost = 0;
        connection.reopenDue = 0;
    }
    ShowLinkReason();
}
