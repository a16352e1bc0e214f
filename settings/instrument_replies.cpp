// The settings' rows of the reply table: echoes of written settings ("$W"),
// answers to reads ("$R") and the output switches ("$O"), which fill the
// mirrored configuration. A control comes back (enabled) only with a value the
// instrument reports and the control can hold.
#include <cmath>

#include "base/control_reading.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// The clock comparison waits for the start of the next PC second.
constexpr double kNextSecondWait = 1.0;

void Enable(int control) { SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 0); }
void Dim(int control) { SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 1); }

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

int Number(const char* line) { return LineIntAt(line, 4); }

// ---- "$W": echoes of written settings -------------------------------------------
// Answered also when the instrument refused the value; the control comes back
// only when the instrument took the value it holds.

ReplyOutcome NumberEcho(const char* line, int control) {
    if (IntControlValue(mainPanel, control) == Number(line)) Enable(control);
    return kReplyAnswered;
}

ReplyOutcome SwitchEcho(const char* line, int control) {
    const int n = Number(line);
    const int expected = n == 2 ? 0 : n;
    if (IntControlValue(mainPanel, control) == expected) Enable(control);
    return kReplyAnswered;
}

// The date and time fields come back together once the instrument says it
// took them; any other echo leaves the command unanswered.
template <std::size_t N>
ReplyOutcome FieldsEcho(const char* line, const int (&fields)[N]) {
    if (Number(line) != 1) return kReplyLeftPending;
    for (int c : fields) Enable(c);
    return kReplyAnswered;
}

constexpr int kClockFields[] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                                PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
constexpr int kStartFields[] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR,
                                PANEL_STARTMINUTE};

// ---- "$R" and "$O": answers that fill the mirrored configuration ------------------

// A switch the instrument reports; a value outside the accepted set leaves the
// read unanswered.
ReplyOutcome ReportedSwitch(const char* line, int control) {
    int value = 0;
    if (!SwitchValue(Number(line), &value)) return kReplyLeftPending;
    SetAndEnable(control, value);
    return kReplyAnswered;
}

// A sensor or port this instrument may lack: 0 says it has none.
ReplyOutcome ReportedOptionalSwitch(const char* line, int control) {
    if (Number(line) != 0) return ReportedSwitch(line, control);
    SetCtrlVal(mainPanel, control, 0);
    Dim(control);
    return kReplyAnswered;
}

// A number into a numeric control, which is enabled; one the control cannot
// hold is refused, and the control keeps its value and stays dimmed.
ReplyOutcome ReportedNumber(const char* line, int control) {
    const int n = Number(line);
    if (FitsControl(mainPanel, control, n)) SetAndEnable(control, n);
    return kReplyAnswered;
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

ReplyOutcome ReportedSampleRate(const char* line) {
    SetCtrlAttribute(mainPanel, PANEL_SAMPLERATE, ATTR_CTRL_INDEX, SampleRateIndex(Number(line)));
    Enable(PANEL_SAMPLERATE);
    return kReplyAnswered;
}

ReplyOutcome ReportedExternalSensors(const char* line) {
    const int n = Number(line);
    if (n >= 0 && n <= 15) {
        SetAndEnable(PANEL_EXTPRESSURESENSORS, n);
    } else {
        SetCtrlVal(mainPanel, PANEL_EXTPRESSURESENSORS, 0);
        Dim(PANEL_EXTPRESSURESENSORS);
    }
    return kReplyAnswered;
}

ReplyOutcome ReportedBattery(const char* line) {
    // The meter shows any finite voltage (its scale is only the colour ramp's);
    // a number beyond a double's range is refused.
    const double volts = LineDoubleAt(line, 4);
    if (std::isfinite(volts)) {
        SetCtrlVal(mainPanel, PANEL_BATTERYVOLTAGE, volts);
        Enable(PANEL_BATTERYVOLTAGE);
    }
    Enable(PANEL_READBATTERY);
    return kReplyAnswered;
}

}  // namespace

void RegisterSettingsReplies() {
    AddReplyRow("$WS", [](const char* l) { return NumberEcho(l, PANEL_SAMPLERATE); });
    AddReplyRow("$WL", [](const char* l) { return NumberEcho(l, PANEL_BURSTLENGTH); });
    AddReplyRow("$WI", [](const char* l) { return NumberEcho(l, PANEL_BURSTINTERVAL); });
    AddReplyRow("$WF", [](const char* l) { return NumberEcho(l, PANEL_NEWFILE); });
    AddReplyRow("$WX", [](const char* l) { return NumberEcho(l, PANEL_EXTPRESSURESENSORS); });
    AddReplyRow("$WG", [](const char* l) { return SwitchEcho(l, PANEL_TIMETAG); });
    AddReplyRow("$WE", [](const char* l) {
        const ReplyOutcome outcome = SwitchEcho(l, PANEL_PRESSURESENSOR);
        // Switching the pressure sensor changes what the temperature channel
        // can do: read that switch again.
        SendStraight("RC\r\n");
        return outcome;
    });
    AddReplyRow("$WC", [](const char* l) { return SwitchEcho(l, PANEL_TEMPSENSOR); });
    AddReplyRow("$WW", [](const char* l) { return SwitchEcho(l, PANEL_WATERTEMP); });
    AddReplyRow("$WR", [](const char* l) { return SwitchEcho(l, PANEL_FILESTARTTIME); });
    AddReplyRow("$WB", [](const char* l) { return SwitchEcho(l, PANEL_BLUEPOWER); });
    AddReplyRow("$WT", [](const char* l) { return FieldsEcho(l, kClockFields); });
    AddReplyRow("$WQ", [](const char* l) { return FieldsEcho(l, kStartFields); });

    AddReplyRow("$OL", [](const char* l) { return ReportedSwitch(l, PANEL_OUTPUTLOCAL); });
    AddReplyRow("$OB", [](const char* l) { return ReportedSwitch(l, PANEL_OUTPUTBLUE); });
    AddReplyRow("$OS", [](const char* l) { return ReportedSwitch(l, PANEL_OUTPUTSHORE); });

    AddReplyRow("$RS", ReportedSampleRate);
    AddReplyRow("$RL", [](const char* l) { return ReportedNumber(l, PANEL_BURSTLENGTH); });
    AddReplyRow("$RI", [](const char* l) { return ReportedNumber(l, PANEL_BURSTINTERVAL); });
    AddReplyRow("$RF", [](const char* l) { return ReportedNumber(l, PANEL_NEWFILE); });
    AddReplyRow("$RX", ReportedExternalSensors);
    AddReplyRow("$RG", [](const char* l) { return ReportedSwitch(l, PANEL_TIMETAG); });
    AddReplyRow("$RE", [](const char* l) { return ReportedSwitch(l, PANEL_PRESSURESENSOR); });
    AddReplyRow("$RR", [](const char* l) { return ReportedSwitch(l, PANEL_FILESTARTTIME); });
    AddReplyRow("$RM", [](const char* l) { return ReportedSwitch(l, PANEL_OUTPUTLOCAL); });
    AddReplyRow("$RN", [](const char* l) { return ReportedSwitch(l, PANEL_OUTPUTBLUE); });
    AddReplyRow("$RB", [](const char* l) { return ReportedSwitch(l, PANEL_BLUEPOWER); });
    AddReplyRow("$RC", [](const char* l) { return ReportedOptionalSwitch(l, PANEL_TEMPSENSOR); });
    AddReplyRow("$RW", [](const char* l) { return ReportedOptionalSwitch(l, PANEL_WATERTEMP); });
    AddReplyRow("$RO", [](const char* l) { return ReportedOptionalSwitch(l, PANEL_OUTPUTSHORE); });
    AddReplyRow("$RQ", [](const char* l) {
        StartTimeReadBack(l);
        return kReplyAnswered;
    });
    AddReplyRow("$RT", [](const char* l) {
        ClockReadBack(l);
        return kReplyAnswered;
    });
    AddReplyRow("$RZ", [](const char* l) {
        // Without time to wait for the next PC second the command stays
        // pending and is asked again. The comparison clears awaitingReply
        // itself when it takes the answer.
        CompareClockReply(l, DispatcherMayWait(kNextSecondWait));
        return kReplyLeftPending;
    });
    AddReplyRow("$RV", ReportedBattery);
}
