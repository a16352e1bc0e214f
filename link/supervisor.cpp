// The connection supervisor: driven by the main panel's one-second timer, it
// reads the instrument's configuration in 22 steps, shows the link as
// connected, re-sends unanswered commands, probes a silent link with the
// keep-alive and reopens the port when the instrument stops answering.
#include <cstring>

#include "base/help.h"
#include "base/state.h"
#include "link/connection_state.h"
#include "link/link.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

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
static_assert(kConfigSteps == 22);

void ShowStatus(int panel, const char* text, int textColor, int captionColor) {
    SetCtrlVal(panel, PANEL_STATUS, text);
    SetCtrlAttribute(panel, PANEL_STATUS, ATTR_TEXT_COLOR, textColor);
    SetCtrlAttribute(panel, PANEL_STATUSCAPTION, ATTR_TEXT_COLOR, captionColor);
}

void StartOver(int panel) {
    ShowStatus(panel, "Not Connected", VAL_RED, VAL_RED);
    SetCtrlAttribute(panel, PANEL_RESCAN, ATTR_VISIBLE, 0);
    DimAllConfig(0);
    GetAllConfig(1);
    connection.supervisorTicks = 0;
    linkState = kLinkReadingConfiguration;
    retryCount = 0;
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
        linkState = kLinkStartOver;
    }
}

void ShowConnected(int panel) {
    ShowStatus(panel, "Connected", VAL_GREEN, VAL_BLACK);
    SetCtrlAttribute(panel, PANEL_RESCAN, ATTR_VISIBLE, 1);
    SetCtrlAttribute(panel, PANEL_LINKLED, ATTR_DIMMED, 0);
    linkState = kLinkConnected;
    retryCount = 0;
    connection.supervisorTicks = 0;
    connection.probeState = 2;
    connection.noAnswer = 0;
}

void WhileProbing() {
    connection.noAnswer = connection.probeState == 3;  // the last tick's probe went unanswered
    connection.probeState = 3;
    if (connection.supervisorTicks > 4) {
        linkState = kLinkStartOver;
        ReOpenComPort();
    } else {
        SendStraight("WZ,2\r\n");  // lastCommand and awaitingReply stay as they are
    }
}

void WhileConnected() {
    if (connection.probeState == 3) {  // the probe was answered
        connection.probeState = 4;
        connection.supervisorTicks = 0;
        connection.noAnswer = 0;
    }
    if (awaitingReply) {
        // Hold the liveness count while a command is pending, so no probe
        // interleaves; a command found pending at two ticks in a row is re-sent.
        connection.supervisorTicks = 0;
        if (std::strcmp(connection.pendingCommand, lastCommand) == 0)
            ReTryLast();
        else
            std::memcpy(connection.pendingCommand, lastCommand, kLastCommandSize);
    } else {
        connection.pendingCommand[0] = '\0';
    }
    if (connection.supervisorTicks >= 4) {
        if (dataLineSeen)
            dataLineSeen = 0;
        else
            linkState = kLinkProbing;
        connection.supervisorTicks = 0;
    }
}

}  // namespace

ConnectionState connection;

int SecondTimer(int panel, int /*control*/, int event, void* /*callbackData*/,
                int /*eventData1*/, int /*eventData2*/) {
    // Every call is a tick, except the notice that the timer is being discarded
    // at the program's end.
    if (event == EVENT_DISCARD || comPort == 0) return 0;
    ++connection.supervisorTicks;
    dataLineThisTick = 0;
    switch (linkState) {
        case kLinkStartOver: StartOver(panel); break;
        case kLinkReadingConfiguration: WhileReading(); break;
        case kLinkConfigurationRead: ShowConnected(panel); break;
        case kLinkProbing: WhileProbing(); break;
        case kLinkConnected: WhileConnected(); break;
    }
    ShowLinkReason();
    return 0;
}

void GetAllConfig(int restart) {
    if (restart) connection.configStep = 0;
    ++connection.configStep;
    awaitingReply = 1;
    Delay(0.01);
    const int step = connection.configStep < kConfigSteps ? connection.configStep : kConfigSteps;
    SendThroughLastCommand(kConfigSequence[step - 1]);
    if (connection.configStep >= kConfigSteps) {
        linkState = kLinkConfigurationRead;
        connection.configStep = kConfigSteps;
    }
    ShowLinkReason();
}

void ReTryLast() {
    if (++retryCount > 4) {
        linkState = kLinkStartOver;
        ReOpenComPort();
        return;
    }
    WriteLastCommand();
    awaitingReply = 1;
}

void ReOpenComPort() {
    if (comPort == 0) return;  // the port was given up meanwhile: nothing to reopen
    CloseCom(comPort);
    Delay(0.5);
    // A failed open keeps the number: the supervisor, in state 0, tries again.
    const int opened = OpenInstrumentPort(comPort);
    NoteOpenResult(comPort, opened);
    if (opened < 0) return;
    ShowPortOpen(mainPanel);
    InstallDispatcher();
}

int ReScan(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
           int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT) RestartLink();
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_RESCAN);
    return 0;
}

void RestartLink() { linkState = kLinkStartOver; }

void LinkUploadStarted() {
    SetCtrlAttribute(mainPanel, PANEL_SECONDTIMER, ATTR_ENABLED, 0);
    RestartLink();
}

void LinkUploadEnded() { SetCtrlAttribute(mainPanel, PANEL_SECONDTIMER, ATTR_ENABLED, 1); }

void ResetConnectionState() { connection = ConnectionState{}; }
