// The line beside the status that says why the link is not up, or, while it
// is, how long ago the last data line came: a technician must not have to
// guess whether the port, the instrument or the cable is at fault.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/state.h"
#include "link/connection_state.h"
#include "link/link.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

constexpr int kConfigurationSteps = 22;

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
    return "last data line " + std::to_string(SecondsSince(connection.lastDataLineTime)) +
           " s ago";
}

std::string ReasonText() {
    if (connection.openFailure != 0)
        return OpenFailureText(connection.failedPort, connection.openFailure);
    if (comPort == 0) return "No port open: choose the instrument's serial port";
    const std::string port = PortName(comPort);
    if (connection.wireHeldForTransfer) return "Up loading a file from the instrument on " + port;
    const std::string step = std::to_string(connection.configStep) + " of " +
                             std::to_string(kConfigurationSteps);
    switch (linkState) {
        case kLinkStartOver: return "Connecting to the instrument on " + port;
        case kLinkReadingConfiguration:
            if (!connection.noAnswer) return "Reading configuration " + step;
            if (connection.configStep <= 1) return "No answer from the instrument on " + port;
            return "No answer from the instrument on " + port + " (configuration " + step + ")";
        case kLinkConfigurationRead: return "Reading configuration " + step;
        case kLinkProbing:
            if (connection.noAnswer) return "No answer from the instrument on " + port;
            return "Connected on " + port + "; " + DataAge() + ", checking the link";
        case kLinkConnected: return "Connected on " + port + "; " + DataAge();
    }
    return {};
}

}  // namespace

void ShowLinkReason() {
    const std::string text = ReasonText();
    // Written only when it changes: the dispatcher calls this for every step.
    if (text == connection.reasonShown) return;
    connection.reasonShown = text;
    SetCtrlVal(mainPanel, PANEL_LINKREASON, text.c_str());
}

void NoteOpenResult(int portNumber, int result) {
    connection.failedPort = portNumber;
    connection.openFailure = result < 0 ? result : 0;
    ShowLinkReason();
}
