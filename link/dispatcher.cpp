// The reply dispatcher: the serial callback that reads every line the
// instrument sends, confirms written settings by their echo, fills the mirrored
// configuration from the read replies, passes data lines on, and drives the
// configuration read and the re-sending of unanswered commands.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/state.h"
#include "charts/charts.h"
#include "files/datafiles.h"
#include "link/link.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/kelvara_ids.h"

namespace {

// 25 characters at most per line; the rest leaves room for the CR LF a
// recorded line gets.
constexpr int kLineBufferSize = 50;

enum ReplyOutcome { kAnswered, kUploadTookOver };

// However many lines arrive at once, one call holds the panel for about a
// second at most: a wait of the call that could repeat with every line (the
// pause before a re-send, the clock comparison's wait for the next PC second)
// begins only if it ends within this time of the call's start. What would wait
// longer is left to the supervisor's next ticks, which re-send whatever is
// still pending. (The configuration read's short steps end after 22.)
constexpr double kHoldLimit = 1.1;
constexpr double kResendPause = 0.05;
constexpr double kReopenWait = 0.5;
constexpr double kNextSecondWait = 1.0;
double callStart = 0.0;

bool MayWait(double seconds) { return Timer() - callStart + seconds <= kHoldLimit; }

// The pause and re-send after an "E" line or an unanswered reply. When the
// call has no time left for it, the command is only marked pending.
void PauseAndResend() {
    // The fifth attempt reopens the port, which waits as well.
    const double wait = kResendPause + (retryCount >= 4 ? kReopenWait : 0.0);
    if (!MayWait(wait)) {
        awaitingReply = 1;
        return;
    }
    Delay(kResendPause);
    ReTryLast();
}

void Enable(int control) { SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 0); }
void Dim(int control) { SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 1); }

int ControlValue(int control) {
    int value = 0;
    GetCtrlVal(mainPanel, control, &value);
    return value;
}

void SetAndEnable(int control, int value) {
    SetCtrlVal(mainPanel, control, value);
    Enable(control);
}

// The instrument's on/off (1 on, 2 off) as the panel's switch value (1, 0);
// false for any other value.
bool SwitchValue(int wire, int* value) {
    if (wire == 1 || wire == 2) {
        *value = wire == 1 ? 1 : 0;
        return true;
    }
    return false;
}

// The active file number ("$RP", "$WP"); a number the field cannot hold is
// refused and the field stays dimmed.
void FileNumber(int n, int isNewFileEcho) {
    if (FitsControl(mainPanel, PANEL_ACTIVEFILENUMBER, n)) FileNumberReply(n, isNewFileEcho);
}

// "$W": echoes of written settings; the control comes back only when the
// instrument took the value it holds.
void WriteEcho(const char* line) {
    if (std::strcmp(line, "$WZ,2") == 0) {
        if (linkState == 3)
            linkState = 4;  // the probe is answered
        else
            awaitingReply = 0;
        return;
    }
    const int n = LineIntAt(line, 4);
    int numberControl = 0;
    int switchControl = 0;
    switch (line[2]) {
        case 'S': numberControl = PANEL_SAMPLERATE; break;
        case 'L': numberControl = PANEL_BURSTLENGTH; break;
        case 'I': numberControl = PANEL_BURSTINTERVAL; break;
        case 'F': numberControl = PANEL_NEWFILE; break;
        case 'X': numberControl = PANEL_EXTPRESSURESENSORS; break;
        case 'G': switchControl = PANEL_TIMETAG; break;
        case 'E': switchControl = PANEL_PRESSURESENSOR; break;
        case 'C': switchControl = PANEL_TEMPSENSOR; break;
        case 'W': switchControl = PANEL_WATERTEMP; break;
        case 'R': switchControl = PANEL_FILESTARTTIME; break;
        case 'B': switchControl = PANEL_BLUEPOWER; break;
        case 'T':
            if (n == 1) {
                for (int c : {PANEL_SETYEAR, PANEL_SETMONTH, PANEL_SETDAY, PANEL_SETHOUR,
                              PANEL_SETMINUTE, PANEL_SETSECOND})
                    Enable(c);
                awaitingReply = 0;
            }
            return;
        case 'Q':
            if (n == 1) {
                for (int c : {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY,
                              PANEL_STARTHOUR, PANEL_STARTMINUTE})
                    Enable(c);
                awaitingReply = 0;
            }
            return;
        case 'P':
            FileNumber(n, 1);
            awaitingReply = 0;
            return;
        default: return;  // not an echo the program asked for
    }
    if (numberControl != 0) {
        if (ControlValue(numberControl) == n) Enable(numberControl);
    } else {
        const int expected = n == 2 ? 0 : n;
        if (ControlValue(switchControl) == expected) Enable(switchControl);
        // Switching the pressure sensor changes what the temperature channel
        // can do: read that switch again.
        if (line[2] == 'E') SendStraight("RC\r\n");
    }
    awaitingReply = 0;  // answered, also when the instrument refused the value
}

// "$O": output switches and the size of a file to upload.
ReplyOutcome OutputAnswer(const char* line) {
    int control = 0;
    switch (line[2]) {
        case 'L': control = PANEL_OUTPUTLOCAL; break;
        case 'B': control = PANEL_OUTPUTBLUE; break;
        case 'S': control = PANEL_OUTPUTSHORE; break;
        case 'I': return UpLoadSizeReply(line) ? kUploadTookOver : kAnswered;
        default: return kAnswered;
    }
    int value = 0;
    if (SwitchValue(LineIntAt(line, 4), &value)) {
        SetAndEnable(control, value);
        awaitingReply = 0;
    }
    return kAnswered;
}

void SetText(int control, const char* line) {
    SetCtrlVal(mainPanel, control, LineTextAt(line, 4));
    Enable(control);
}

int SampleRateIndex(int hertz) {
    switch (hertz) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        case 16: return 4;
        case 32: return 5;
        default: return 0;
    }
}

void PartNumber(const char* line) {
    SetText(PANEL_PARTNUMBER, line);
    // The fifteenth character of the part number is the pressure range code.
    instrumentPressureRange = LineIntAt(line, 18);
    if (plotSource == 0) {  // during playback the file's range stays in force
        pressureRange = instrumentPressureRange;
        SetChartsYAxisGain(pressureRange);
    }
}

// A number the instrument reports into a numeric control, which is enabled;
// one the control cannot hold is refused, and the control keeps its value
// and stays dimmed.
void SetReported(int control, int value) {
    if (FitsControl(mainPanel, control, value)) SetAndEnable(control, value);
}

// "$R": answers to reads, which fill the mirrored configuration.
void ReadAnswer(const char* line) {
    const int n = LineIntAt(line, 4);
    int value = 0;
    int switchControl = 0;
    bool zeroMeansAbsent = false;
    switch (line[2]) {
        case 'H': PartNumber(line); break;
        case 'K': SetText(PANEL_FIRMWAREVERSION, line); break;
        case 'D': SetText(PANEL_SERIALNUMBER, line); break;
        case 'S':
            SetCtrlAttribute(mainPanel, PANEL_SAMPLERATE, ATTR_CTRL_INDEX, SampleRateIndex(n));
            Enable(PANEL_SAMPLERATE);
            break;
        case 'L': SetReported(PANEL_BURSTLENGTH, n); break;
        case 'I': SetReported(PANEL_BURSTINTERVAL, n); break;
        case 'F': SetReported(PANEL_NEWFILE, n); break;
        case 'X':
            if (n >= 0 && n <= 15) {
                SetAndEnable(PANEL_EXTPRESSURESENSORS, n);
            } else {
                SetCtrlVal(mainPanel, PANEL_EXTPRESSURESENSORS, 0);
                Dim(PANEL_EXTPRESSURESENSORS);
            }
            break;
        case 'G': switchControl = PANEL_TIMETAG; break;
        case 'E': switchControl = PANEL_PRESSURESENSOR; break;
        case 'R': switchControl = PANEL_FILESTARTTIME; break;
        case 'M': switchControl = PANEL_OUTPUTLOCAL; break;
        case 'N': switchControl = PANEL_OUTPUTBLUE; break;
        case 'B': switchControl = PANEL_BLUEPOWER; break;
        case 'C': switchControl = PANEL_TEMPSENSOR, zeroMeansAbsent = true; break;
        case 'W': switchControl = PANEL_WATERTEMP, zeroMeansAbsent = true; break;
        case 'O': switchControl = PANEL_OUTPUTSHORE, zeroMeansAbsent = true; break;
        case 'Q': StartTimeReadBack(line); break;
        case 'T': ClockReadBack(line); break;
        case 'Z':
            // Without time to wait for the next PC second the command stays
            // pending and is asked again.
            CompareClockReply(line, MayWait(kNextSecondWait));
            return;
        case 'V': {
            // The meter shows any finite voltage (its scale is only the
            // colour ramp's); a number beyond a double's range is refused.
            const double volts = LineDoubleAt(line, 4);
            if (std::isfinite(volts)) {
                SetCtrlVal(mainPanel, PANEL_BATTERYVOLTAGE, volts);
                Enable(PANEL_BATTERYVOLTAGE);
            }
            Enable(PANEL_READBATTERY);
            break;
        }
        case 'P': FileNumber(n, 0); break;
        default: return;  // not a read the program asked for
    }
    if (switchControl != 0) {
        if (zeroMeansAbsent && n == 0) {  // this instrument has no such sensor or port
            SetCtrlVal(mainPanel, switchControl, 0);
            Dim(switchControl);
        } else if (SwitchValue(n, &value)) {
            SetAndEnable(switchControl, value);
        } else {
            return;  // outside the accepted set: still unanswered
        }
    }
    awaitingReply = 0;
}

ReplyOutcome Reply(const char* line) {
    switch (line[1]) {
        case 'W': WriteEcho(line); break;
        case 'O': return OutputAnswer(line);
        case 'R': ReadAnswer(line); break;
        default: break;
    }
    return kAnswered;
}

// After every "$" line: an answered command moves the configuration read on;
// a command still unanswered is written again.
void AnswerCheck() {
    if (awaitingReply == 0) {
        retryCount = 0;
        if (linkState == 1) GetAllConfig(0);
    } else {
        PauseAndResend();
    }
}

void DataLine(const char* line, int length) {
    dataLineSeen = 1;
    SetCtrlVal(mainPanel, PANEL_OUTPUTDATA, line);
    if (plotSource == 0) RawDataPlot(line);
    if (recordingOn) AppendRecordedLine(line, length);
    dataLineThisTick = 1;
}

}  // namespace

void ComCallback(int portNumber, int eventMask, void* /*callbackData*/) {
    if (!(eventMask & LWRS_RXFLAG)) return;
    callStart = Timer();
    // Bytes queued at the call's start that are still to be read. Once they
    // are read and the call has held the panel long enough, a stream that
    // never pauses is left to the next call (what arrived meanwhile with a CR
    // has queued it) instead of being followed for ever.
    int fromCallStart = GetInQLen(comPort);
    // A reopen inside the loop (through ReTryLast) leaves the new port's queue
    // empty, which ends the loop.
    while (GetInQLen(comPort) > 0) {
        if (fromCallStart <= 0 && Timer() - callStart > kHoldLimit) return;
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
            case '$':
                // Once the upload reader has the port, what follows belongs to
                // the transfer, and lastCommand holds its command.
                if (Reply(line) == kUploadTookOver) return;
                AnswerCheck();
                break;
            case 'D': DataLine(line, length); break;
            case 'E': PauseAndResend(); break;
            default: break;  // noise, an empty line between two CRs
        }
    }
}
