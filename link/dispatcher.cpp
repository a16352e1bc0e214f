// The reply dispatcher: the serial callback that reads every line the
// instrument sends, hands each "$" reply to its row of the reply table
// (link/replies.h) and each data line to the consumers of data lines
// (charts/data_line_consumers.h), and drives the configuration read and the
// re-sending of unanswered commands. The link's own rows (the keep-alive's
// echo and the instrument's identity) are here.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/chart_state.h"
#include "charts/charts.h"
#include "charts/data_line_consumers.h"
#include "link/connection_state.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// 25 characters at most per line; the rest leaves room for the CR LF a
// recorded line gets.
constexpr int kLineBufferSize = 50;

// No stream of bytes holds the panel: one call reads lines for about a tenth
// of a second at most and returns; the layer calls again for the lines left
// once a click or a tick that fell due meanwhile has had its turn.
constexpr double kReadLimit = 0.1;
// The pauses before re-sends fit in the same tenth; a re-send that finds no
// time left is left to the supervisor's next tick.
constexpr double kPauseLimit = 0.1;
// The one longer wait: the awaited answer itself may wait for what it needs
// (the clock comparison waits for the PC's next second, the user asked for it).
constexpr double kAnswerWaitLimit = 1.1;
constexpr double kResendPause = 0.05;

// Whether `line` ("$RS,4") is the instrument's answer to the command that is
// waiting for one ("RS\r\n"): the reply class and letter repeat the command's
// two letters. Anything else (noise, a reply out of order, an echo nobody
// waits for) is no reason to pause or to send the command again.
bool AnswersPendingCommand(const char* line) {
    return awaitingReply && line[0] == '$' && line[1] != '\0' && line[1] == lastCommand[0] &&
           line[2] != '\0' && line[2] == lastCommand[1];
}

// The pause and re-send after an "E" line or an unanswered reply. When the
// call has no time left for it, the command stays pending for the supervisor.
void PauseAndResend() {
    if (Timer() - connection.callStart + kResendPause > kPauseLimit) {
        LinkStateToChange().awaitingReply = 1;
        return;
    }
    Delay(kResendPause);
    ReTryLast();
}

// "$WZ,2": the keep-alive's echo answers the supervisor's probe, or the
// tracked keep-alive of the configuration read.
ReplyOutcome KeepAliveEcho(const char* line) {
    if (std::strcmp(line, "$WZ,2") != 0)
        return kReplyLeftPending;  // not an echo the program asked for
    if (linkState != kLinkProbing) return kReplyAnswered;
    LinkStateToChange().linkState = kLinkConnected;  // the probe is answered
    return kReplyLeftPending;
}

ReplyOutcome IdentityText(const char* line, int control) {
    SetCtrlVal(mainPanel, control, LineTextAt(line, 4));
    SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 0);
    return kReplyAnswered;
}

ReplyOutcome PartNumber(const char* line) {
    IdentityText(line, PANEL_PARTNUMBER);
    // The fifteenth character of the part number is the pressure range code.
    InstrumentPressureRangeRead(LineIntAt(line, 18));
    return kReplyAnswered;
}

// After every "$" line: an answered command moves the configuration read on;
// the awaited command's own reply that did not answer it (a refused value) has
// it written again. Other lines leave the pending command to the supervisor.
void AnswerCheck(bool answersPending) {
    if (awaitingReply == 0) {
        LinkStateToChange().retryCount = 0;
        if (linkState == kLinkReadingConfiguration) GetAllConfig(0);
    } else if (answersPending) {
        PauseAndResend();
    }
}

// The port's producer of data lines: the line read once, handed to the
// consumers start-up added (the display below, the charts, the recording).
void DataLineArrived(const char* line, int length) {
    LinkStateToChange().dataLineSeen = 1;
    connection.lastDataLineTime = Timer();  // the status line tells its age
    HandDataLine(ReadDataLine(line, length, DataLineSource::Port));
    LinkStateToChange().dataLineThisTick = 1;
}

}  // namespace

void RegisterLinkReplies() {
    AddReplyRow("$WZ", KeepAliveEcho);
    AddReplyRow("$RH", PartNumber);
    AddReplyRow("$RK", [](const char* l) { return IdentityText(l, PANEL_FIRMWAREVERSION); });
    AddReplyRow("$RD", [](const char* l) { return IdentityText(l, PANEL_SERIALNUMBER); });
}

void ShowLastDataLine(const DataLine& line) {
    if (line.source == DataLineSource::Port) SetCtrlVal(mainPanel, PANEL_OUTPUTDATA, line.text);
}

bool DispatcherMayWait(double seconds) {
    return connection.lineAnswersPending &&
           Timer() - connection.callStart + seconds <= kAnswerWaitLimit;
}

namespace {

// Reads the lines waiting on the port, for about kReadLimit at most. Only
// whole lines are read: a far end that stops in the middle of one is not
// waited for (the rest comes with the next carriage return).
void ReadLines(int portNumber) {
    connection.callStart = Timer();
    // A reopen inside the loop (through ReTryLast) closes the port, which
    // ends the loop.
    while (ComLineWaiting(comPort, kMaxLineLength, '\r')) {
        if (Timer() - connection.callStart > kReadLimit) return;  // the layer calls again
        char line[kLineBufferSize];
        const int length = ComRdTerm(portNumber, line, kMaxLineLength, '\r');
        if (length < 0) return;  // the port failed under us
        line[length] = '\0';
        switch (line[0]) {
            case '$': {
                const bool answersPending = AnswersPendingCommand(line);
                connection.lineAnswersPending = answersPending;
                const ReplyOutcome outcome = ReactToReply(line);
                connection.lineAnswersPending = 0;
                // Once the upload reader has the port, what follows belongs to
                // the transfer, and lastCommand holds its command.
                if (outcome == kReplyUploadTookOver) return;
                if (outcome == kReplyAnswered) LinkStateToChange().awaitingReply = 0;
                AnswerCheck(answersPending);
                break;
            }
            case 'D': DataLineArrived(line, length); break;
            // The instrument's complaint about the last command.
            case 'E': PauseAndResend(); break;
            default: break;  // noise, an empty line between two CRs
        }
    }
}

// The port hung up or its device vanished: the panel says so at once, and the
// supervisor opens the port again at its next tick.
void PortLost(int portNumber) {
    if (comPort == 0 || portNumber != comPort) return;
    connection.portLost = 1;
    LinkStateToChange().linkState = kLinkStartOver;
    DimAllConfig(0);
    ReOpenComPort();
}

}  // namespace

void ComCallback(int portNumber, int eventMask, void* /*callbackData*/) {
    if (eventMask & LWRS_RXFLAG) ReadLines(portNumber);
    if (eventMask & LWRS_LOST) PortLost(portNumber);
    ShowLinkReason();  // the status, its light and the line beside it, as the call left the link
}
