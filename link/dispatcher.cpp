// The reply dispatcher: the serial callback that reads every line the
// instrument sends, hands each "$" reply to its row of the reply table
// (link/replies.h), passes data lines on, and drives the configuration read
// and the re-sending of unanswered commands. The link's own rows (the
// keep-alive's echo and the instrument's identity) are here.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/state.h"
#include "charts/charts.h"
#include "link/connection_state.h"
#include "link/link.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

// 25 characters at most per line; the rest leaves room for the CR LF a
// recorded line gets.
constexpr int kLineBufferSize = 50;

// However many lines arrive at once, one call holds the panel for about a
// second at most: a wait of the call that could repeat with every line (the
// pause before a re-send, the clock comparison's wait for the next PC second)
// begins only if it ends within this time of the call's start. What would wait
// longer is left to the supervisor's next ticks, which re-send whatever is
// still pending. (The configuration read's short steps end after 22.)
constexpr double kHoldLimit = 1.1;
constexpr double kResendPause = 0.05;
constexpr double kReopenWait = 0.5;

// The pause and re-send after an "E" line or an unanswered reply. When the
// call has no time left for it, the command is only marked pending.
void PauseAndResend() {
    // The fifth attempt reopens the port, which waits as well.
    const double wait = kResendPause + (retryCount >= 4 ? kReopenWait : 0.0);
    if (!DispatcherMayWait(wait)) {
        awaitingReply = 1;
        return;
    }
    Delay(kResendPause);
    ReTryLast();
}

// "$WZ,2": the keep-alive's echo answers the supervisor's probe, or the
// tracked keep-alive of the configuration read.
ReplyOutcome KeepAliveEcho(const char* line) {
    if (std::strcmp(line, "$WZ,2") != 0) return kReplyLeftPending;  // not an echo the program asked for
    if (linkState != kLinkProbing) return kReplyAnswered;
    linkState = kLinkConnected;  // the probe is answered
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
    instrumentPressureRange = LineIntAt(line, 18);
    if (plotSource == 0) {  // during playback the file's range stays in force
        pressureRange = instrumentPressureRange;
        SetChartsYAxisGain(pressureRange);
    }
    return kReplyAnswered;
}

// After every "$" line: an answered command moves the configuration read on;
// a command still unanswered is written again.
void AnswerCheck() {
    if (awaitingReply == 0) {
        retryCount = 0;
        if (linkState == kLinkReadingConfiguration) GetAllConfig(0);
    } else {
        PauseAndResend();
    }
}

void DataLine(const char* line, int length) {
    dataLineSeen = 1;
    connection.lastDataLineTime = Timer();  // the status line tells its age
    SetCtrlVal(mainPanel, PANEL_OUTPUTDATA, line);
    if (plotSource == 0) RawDataPlot(line);
    RecordDataLine(line, length);
    dataLineThisTick = 1;
}

}  // namespace

void RegisterLinkReplies() {
    AddReplyRow("$WZ", KeepAliveEcho);
    AddReplyRow("$RH", PartNumber);
    AddReplyRow("$RK", [](const char* l) { return IdentityText(l, PANEL_FIRMWAREVERSION); });
    AddReplyRow("$RD", [](const char* l) { return IdentityText(l, PANEL_SERIALNUMBER); });
}

bool DispatcherMayWait(double seconds) {
    return Timer() - connection.callStart + seconds <= kHoldLimit;
}

void ComCallback(int portNumber, int eventMask, void* /*callbackData*/) {
    if (!(eventMask & LWRS_RXFLAG)) return;
    connection.callStart = Timer();
    // Bytes queued at the call's start that are still to be read. Once they
    // are read and the call has held the panel long enough, a stream that
    // never pauses is left to the next call (what arrived meanwhile with a CR
    // has queued it) instead of being followed for ever.
    int fromCallStart = GetInQLen(comPort);
    // A reopen inside the loop (through ReTryLast) leaves the new port's queue
    // empty, which ends the loop.
    while (GetInQLen(comPort) > 0) {
        if (fromCallStart <= 0 && Timer() - connection.callStart > kHoldLimit) return;
        char line[kLineBufferSize];
        const int queued = GetInQLen(comPort);
        const int length = ComRdTerm(portNumber, line, kMaxLineLength, '\r');
        if (length < 0) return;  // the port failed under us
        // A full-length read stops before any CR; a shorter one took its CR,
        // or waited for it after taking all that was queued.
        const int taken = length >= kMaxLineLength ? length : length + 1;
        fromCallStart -= std::min(queued, taken);
        line[length] = '\0';
        switch (line[0]) {
            case '$': {
                const ReplyOutcome outcome = ReactToReply(line);
                // Once the upload reader has the port, what follows belongs to
                // the transfer, and lastCommand holds its command.
                if (outcome == kReplyUploadTookOver) return;
                if (outcome == kReplyAnswered) awaitingReply = 0;
                AnswerCheck();
                break;
            }
            case 'D': DataLine(line, length); break;
            case 'E': PauseAndResend(); break;
            default: break;  // noise, an empty line between two CRs
        }
    }
}
