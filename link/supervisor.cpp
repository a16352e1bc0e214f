// The connection supervisor: driven by the main panel's one-second timer, it
// reads the instrument's configuration step by step, shows the link as
// connected, re-sends unanswered commands, probes a silent link with the
// keep-alive and reopens the port when the instrument stops answering.
#include <cstring>

#include "base/help.h"
#include "link/connection_state.h"
#include "link/link.h"
#include "link/link_callbacks.h"
#include "link/link_state_owner.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// The configuration read, in the order the instrument is asked.
constexpr const char* kConfigSequence[] = {
    "WZ,2\r\n",  // keep-alive echo: the instrument answers at all
    "RH\r\n",    // part number and pressure range code
    "RK\r\n",    // firmware version
    "RD\r\n",    // serial number
    "RS\r\n",    // sample rate
    "RL\r\n",    // burst length
    "RI\r\n",    // burst interval
    "RF\r\n",    // new-file interval
    "RG\r\n",    // time tag
    "RE\r\n",    // pressure sensor
    "RC\r\n",    // temperature channel
    "RW\r\n",    // water-temperature sensor
    "RX\r\n",    // external pressure sensors
    "RR\r\n",    // delayed-start switch
    "RQ\r\n",    // delayed start time
    "RT\r\n",    // instrument clock
    "RM\r\n",    // local output
    "RN\r\n",    // Bluetooth output
    "RO\r\n",    // shore output
    "RB\r\n",    // Bluetooth power
    "RV\r\n",    // battery voltage
    "RP\r\n",    // active flash-card file number
};
constexpr int kConfigSteps = static_cast<int>(sizeof kConfigSequence / sizeof *kConfigSequence);

// A closed port rests this long before it is opened again.
constexpr double kReopenRest = 0.5;

// The status ("Not Connected"), its light and the re-scan button follow
// linkState in ShowLinkReason, at the end of every tick.
void StartOver() {
    DimAllConfig(0);
    GetAllConfig(1);
    connection.supervisorTicks = 0;
    LinkStateToChange().linkState = kLinkReadingConfiguration;
    LinkStateToChange().retryCount = 0;
    connection.lastStepSeen = 0;
    connection.noAnswer = 0;
    connection.lastDataLineTime = -1.0;
}

void WhileReading() {
    // No answer since the last tick: ask again.
    connection.noAnswer = connection.configStep == connection.lastStepSeen;
    if (connection.noAnswer) ReTryLast();
    connection.lastStepSeen = connection.configStep;
    if (connection.supervisorTicks > 5) {
        ReOpenComPort();
        LinkStateToChange().linkState = kLinkStartOver;
    }
}

void ShowConnected() {
    LinkStateToChange().linkState = kLinkConnected;
    LinkStateToChange().retryCount = 0;
    connection.supervisorTicks = 0;
    connection.probeState = kProbeConnected;
    connection.noAnswer = 0;
}

void WhileProbing() {
    // The last tick's probe went unanswered.
    connection.noAnswer = connection.probeState == kProbing;
    connection.probeState = kProbing;
    if (connection.supervisorTicks > 4) {
        LinkStateToChange().linkState = kLinkStartOver;
        ReOpenComPort();
    } else {
        SendStraight("WZ,2\r\n");  // lastCommand and awaitingReply stay as they are
    }
}

void WhileConnected() {
    if (connection.probeState == kProbing) {  // the probe was answered
        connection.probeState = kProbeAnswered;
        connection.supervisorTicks = 0;
        connection.noAnswer = 0;
    }
    if (awaitingReply) {
        // Hold the liveness count while a command is pending, so no probe
        // interleaves; a command found pending at two ticks in a row is re-sent.
        connection.supervisorTicks = 0;
        if (std::strcmp(connection.pendingCommand, lastCommand) == 0) ReTryLast();
        else std::memcpy(connection.pendingCommand, lastCommand, kLastCommandSize);
    } else {
        connection.pendingCommand[0] = '\0';
    }
    if (connection.supervisorTicks >= 4) {
        if (dataLineSeen) LinkStateToChange().dataLineSeen = 0;
        else LinkStateToChange().linkState = kLinkProbing;
        connection.supervisorTicks = 0;
    }
}

// The port ReOpenComPort closed is opened again at the first tick after it has
// rested; false while it rests on (the tick then does nothing else).
bool ReopenWhenRested() {
    if (!connection.reopenDue) return true;
    if (Timer() - connection.closedAt < kReopenRest) return false;
    connection.reopenDue = 0;
    // A failed open keeps the number: the supervisor, in state 0, tries again.
    const int opened = OpenInstrumentPort(comPort);
    NoteOpenResult(comPort, opened);
    if (opened < 0) return true;
    ShowPortOpen(mainPanel);
    InstallDispatcher();
    return true;
}

}  // namespace

ConnectionState connection;

int ConfigurationStepCount() { return kConfigSteps; }

int SecondTimer(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                int /*eventData1*/, int /*eventData2*/) {
    // Every call is a tick, except the notice that the timer is being discarded
    // at the program's end.
    if (event == EVENT_DISCARD || comPort == 0) return 0;
    ++connection.supervisorTicks;
    LinkStateToChange().dataLineThisTick = 0;
    if (!ReopenWhenRested()) {
        ShowLinkReason();
        return 0;
    }
    switch (linkState) {
        case kLinkStartOver: StartOver(); break;
        case kLinkReadingConfiguration: WhileReading(); break;
        case kLinkConfigurationRead: ShowConnected(); break;
        case kLinkProbing: WhileProbing(); break;
        case kLinkConnected: WhileConnected(); break;
    }
    ShowLinkReason();
    return 0;
}

void GetAllConfig(int restart) {
    if (restart) connection.configStep = 0;
    ++connection.configStep;
    LinkStateToChange().awaitingReply = 1;
    Delay(0.01);
    const int step = connection.configStep < kConfigSteps ? connection.configStep : kConfigSteps;
    SendThroughLastCommand(kConfigSequence[step - 1]);
    if (connection.configStep >= kConfigSteps) {
        LinkStateToChange().linkState = kLinkConfigurationRead;
        connection.configStep = kConfigSteps;
    }
    ShowLinkReason();
}

void ReTryLast() {
    if (++LinkStateToChange().retryCount > 4) {
        LinkStateToChange().linkState = kLinkStartOver;
        ReOpenComPort();
        return;
    }
    WriteLastCommand();
    LinkStateToChange().awaitingReply = 1;
}

// Closes the port now and opens it again at the supervisor's next tick, half
// a second later at least: waiting here would hold the panel, and this runs
// inside the dispatcher's read loop too.
void ReOpenComPort() {
    if (comPort == 0) return;  // the port was given up meanwhile: nothing to reopen
    CloseCom(comPort);
    connection.reopenDue = 1;
    connection.closedAt = Timer();
    ShowLinkReason();
}

int ReScan(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
           int /*eventData2*/) {
    if (event == EVENT_COMMIT) RestartLink();
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_RESCAN);
    return 0;
}

// Each change of the link shows at once (a popup may open next, and no tick
// runs while it is open).
void RestartLink() {
    LinkStateToChange().linkState = kLinkStartOver;
    ShowLinkReason();
}

void LinkUploadStarted() {
    SetCtrlAttribute(mainPanel, PANEL_SECONDTIMER, ATTR_ENABLED, 0);
    RestartLink();
}

void LinkUploadEnded() {
    SetCtrlAttribute(mainPanel, PANEL_SECONDTIMER, ATTR_ENABLED, 1);
    ShowLinkReason();
}

void ForgetDataLineThisTick() { LinkStateToChange().dataLineThisTick = 0; }

void ClosePortAtExit() {
    if (comPort != 0) CloseCom(comPort);
    LinkStateToChange().comPort = 0;
}

void ResetConnectionState() { connection = ConnectionState{}; }

void ResetLinkVariables() { LinkStateToChange() = LinkVariables{}; }
