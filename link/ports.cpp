// The port selector: listing the machine's serial ports, opening the chosen
// one for the instrument, and giving it up again.
#include <cstdio>
#include <vector>

#include "base/help.h"
#include "charts/charts.h"
#include "link/link.h"
#include "link/link_callbacks.h"
#include "link/link_state_owner.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

// Serial resource 10 is not a port the instrument can sit on; its entry is
// never offered.
bool IsExcludedResource(const std::string& label) {
    int resource = 0;
    return std::sscanf(label.c_str(), "ASRL%d", &resource) == 1 && resource == 10;
}

// The last port chosen is kept between runs by its device path, and only for
// a device that is the same device next run (SerialDeviceKeptAcrossRuns): a
// pseudo-terminal is made anew by every run and may belong to another program
// next time. A device the user named (a typed path) is marked so: it is
// opened again next run if it is still a character device, where a device of
// the system's list must be listed again.
constexpr const char* kLastPortKey = "link/lastPort";
constexpr const char* kLastPortNamedKey = "link/lastPortNamed";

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
    SetMenuBarAttribute(GetPanelMenuBar(panel), MENUBAR_PORT_OPENPATH, ATTR_MENU_DIMMED, 1);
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
    LinkStateToChange().comPort = port;
    SerialPortEntry chosen;
    if (FindPort(port, "", &chosen) && SerialDeviceKeptAcrossRuns(chosen.device)) {
        SetStoredSetting(kLastPortKey, chosen.device.c_str());
        SetStoredInt(kLastPortNamedKey, chosen.named ? 1 : 0);
    }
    ShowPortOpen(panel);
    InstallDispatcher();
    RestartLink();  // the supervisor's next tick starts the connection
    ShowLinkReason();
    RefreshPlotHint();  // the raw chart's hint no longer asks for a port
    return 0;
}

int ChangeComport(int panel, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                  int /*eventData2*/) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_SELECT_PORT_CHANGE);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    CloseCom(comPort);
    Delay(0.5);
    LinkStateToChange().comPort = 0;  // the supervisor rests from now on
    SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_DIMMED, 0);
    SetMenuBarAttribute(GetPanelMenuBar(panel), MENUBAR_PORT_OPENPATH, ATTR_MENU_DIMMED, 0);
    SetCtrlAttribute(panel, PANEL_CHANGECOMPORT, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panel, PANEL_RESCAN, ATTR_VISIBLE, 0);
    SetCtrlVal(panel, PANEL_STATUS, "Not Connected");
    SetCtrlAttribute(panel, PANEL_STATUS, ATTR_TEXT_COLOR, VAL_RED);
    DimAllConfig(0);
    GetComPortList(panel);
    NoteOpenResult(0, 0);  // no port, and no failed open to tell of
    ShowPlotHint(0);       // the raw chart asks for a port again
    return 0;
}

namespace {

// As if the user chose the port in the selector; a port that cannot be
// opened leaves the selector on "Select COM? port". 1 when it is open.
int ChooseInSelector(int panel, int number) {
    if (SetCtrlVal(panel, PANEL_COMPORT, number) < 0) return 0;
    ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
    if (comPort == 0) SetCtrlAttribute(panel, PANEL_COMPORT, ATTR_CTRL_INDEX, 0);
    return comPort != 0;
}

}  // namespace

int OpenPortOfDevice(int panel, const std::string& device) {
    const int number = AddSerialDevice(device);  // listed first from now on
    GetComPortList(panel);
    return ChooseInSelector(panel, number);
}

int ReopenLastPort(int panel) {
    std::string device;
    int named = 0;
    if (GetStoredSetting(kLastPortKey, &device) < 0 || !SerialDeviceKeptAcrossRuns(device))
        return 0;
    SerialPortEntry last;
    if (FindPort(0, device, &last)) return ChooseInSelector(panel, last.number);
    // A path the user typed is opened again while it still names a device.
    if (GetStoredInt(kLastPortNamedKey, &named) == 0 && named == 1 &&
        CheckSerialDevicePath(device) == kSerialPathIsDevice)
        return OpenPortOfDevice(panel, device);
    return 0;
}
