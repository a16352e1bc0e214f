// The port selector: listing the machine's serial ports, opening the chosen
// one for the instrument, and giving it up again.
#include <cstdio>
#include <vector>

#include "base/help.h"
#include "base/state.h"
#include "link/link.h"
#include "platform/platform.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

// Serial resource 10 is not a port the instrument can sit on; its entry is
// never offered.
bool IsExcludedResource(const std::string& label) {
    int resource = 0;
    return std::sscanf(label.c_str(), "ASRL%d", &resource) == 1 && resource == 10;
}

// The last port chosen is kept between runs by its device path, and only for
// a device of the system: a pseudo-terminal or a link outside /dev is made
// anew by every run and may belong to something else next time.
constexpr const char* kLastPortKey = "link/lastPort";

bool KeptAcrossRuns(const std::string& device) {
    return device.rfind("/dev/", 0) == 0 && device.rfind("/dev/pts/", 0) != 0;
}

bool FindPort(int number, const std::string& device, SerialPortEntry* found) {
    std::vector<SerialPortEntry> ports;
    if (!ListSerialPorts(&ports)) return false;
    for (const SerialPortEntry& port : ports)
        if ((number != 0 && port.number == number) || (!device.empty() && port.device == device)) {
            *found = port;
            return true;
        }
    return false;
}

}  // namespace

int OpenInstrumentPort(int portNumber) {
    return OpenComConfig(portNumber, "", kBaudRate, 0, 8, 1, kInputQueueSize, kOutputQueueSize);
}

void InstallDispatcher() {
    // Told of each line's CR, and of a port that hangs up (link/dispatcher.cpp).
    InstallComCallback(comPort, LWRS_RXFLAG | LWRS_LOST, kDispatcherNotifyCount, '\r', ComCallback,
                       nullptr);
}

void ShowPortOpen(int panel) {
    SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_DIMMED, 1);
    SetCtrlAttribute(panel, PANEL_CHANGECOMPORT, ATTR_VISIBLE, 1);
}

int GetComPortList(int panel) {
    std::vector<SerialPortEntry> ports;
    if (!ListSerialPorts(&ports)) return -1;  // the selector keeps what it held
    ClearListCtrl(panel, PANEL_COMPORT);
    InsertListItem(panel, PANEL_COMPORT, -1, "Select COM? port", 0);
    for (const SerialPortEntry& port : ports) {
        if (IsExcludedResource(port.label)) continue;
        InsertListItem(panel, PANEL_COMPORT, -1, port.label.c_str(), port.number);
    }
    SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_CTRL_INDEX, 0);
    return 0;
}

int ComPort(int panel, int control, int event, void* /*callbackData*/, int /*eventData1*/,
            int /*eventData2*/) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_SELECT_PORT_SELECTOR);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    int port = 0;
    if (GetCtrlVal(panel, control, &port) < 0) port = 0;
    if (port == 0) return 0;  // "Select COM? port"
    const int opened = OpenInstrumentPort(port);
    NoteOpenResult(port, opened);  // the line beside the status says why it failed
    if (opened < 0) return 0;      // held elsewhere, or not the user's: nothing else changes
    comPort = port;
    SerialPortEntry chosen;
    if (FindPort(port, "", &chosen) && KeptAcrossRuns(chosen.device))
        SetStoredSetting(kLastPortKey, chosen.device.c_str());
    ShowPortOpen(panel);
    InstallDispatcher();
    RestartLink();  // the supervisor's next tick starts the connection
    ShowLinkReason();
    return 0;
}

int ChangeComport(int panel, int /*control*/, int event, void* /*callbackData*/,
                  int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_SELECT_PORT_CHANGE);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    CloseCom(comPort);
    Delay(0.5);
    comPort = 0;  // the supervisor rests from now on
    SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_DIMMED, 0);
    SetCtrlAttribute(panel, PANEL_CHANGECOMPORT, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panel, PANEL_RESCAN, ATTR_VISIBLE, 0);
    SetCtrlVal(panel, PANEL_STATUS, "Not Connected");
    SetCtrlAttribute(panel, PANEL_STATUS, ATTR_TEXT_COLOR, VAL_RED);
    DimAllConfig(0);
    GetComPortList(panel);
    NoteOpenResult(0, 0);  // no port, and no failed open to tell of
    return 0;
}

int ReopenLastPort(int panel) {
    std::string device;
    SerialPortEntry last;
    if (GetStoredSetting(kLastPortKey, &device) < 0 || !KeptAcrossRuns(device) ||
        !FindPort(0, device, &last) || SetCtrlVal(panel, PANEL_COMPORT, last.number) < 0)
        return 0;
    // As if the user chose it; a port that cannot be opened leaves the
    // selector on "Select COM? port".
    ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
    if (comPort == 0) SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_CTRL_INDEX, 0);
    return comPort != 0;
}
