// The instrument's clock: set it to the PC's clock or to the typed date and
// time, read it, and compare it with the PC's clock. The six clock fields show
// the instrument's time as last read or set; they do not tick.
#include <charconv>
#include <cstdio>
#include <string>

#include "base/control_reading.h"
#include "base/help.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_callbacks.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kClockFields[] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                                PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};

// A PC clock that stops turning must not hang the program: the wait for the
// next second gives up after this long.
constexpr long kSecondWaitLimitMs = 2000;

struct ClockTime {
    int year, month, day, hour, minute, second;
};

void DimClockFields(int panel, int dimmed) {
    for (int field : kClockFields) SetCtrlAttribute(panel, field, ATTR_DIMMED, dimmed);
}

void LimitClockDay(int panel) {
    int days =
        DaysInMonth(IntControlValue(panel, PANEL_SETYEAR), IntControlValue(panel, PANEL_SETMONTH));
    SetCtrlAttribute(panel, PANEL_SETDAY, ATTR_MAX_VALUE, days);
}

// Polls the PC time until its seconds change; the last reading is left in
// hour/minute/second and is exact to the start of that second. Sleeps a
// millisecond between readings rather than spinning a core.
void WaitForNextSecond(int* hour, int* minute, int* second) {
    int startSecond = *second;
    long start = ProcessorClockMs();
    while (*second == startSecond && ProcessorClockMs() - start < kSecondWaitLimitMs) {
        SleepBriefly(0.001);
        CVI_GetSystemTime(hour, minute, second);
    }
}

// The PC's date and time at the start of its next second. A wait that crosses
// midnight reads the date and time again and waits once more, so that the
// date belongs to the time.
ClockTime PcTimeAtNextSecond() {
    ClockTime t{};
    GetSystemDate(&t.month, &t.day, &t.year);
    CVI_GetSystemTime(&t.hour, &t.minute, &t.second);
    for (int attempt = 0; attempt < 3; ++attempt) {
        WaitForNextSecond(&t.hour, &t.minute, &t.second);
        int month = 0, day = 0, year = 0;
        GetSystemDate(&month, &day, &year);
        if (day == t.day) break;
        t.month = month;
        t.day = day;
        t.year = year;
        CVI_GetSystemTime(&t.hour, &t.minute, &t.second);
    }
    return t;
}

void SendClock(const ClockTime& t) {
    char command[48];
    std::snprintf(command, sizeof command, "WT,%02i-%02i-%02iT%02i:%02i:%02i\r\n", t.year - 2000,
                  t.month, t.day, t.hour, t.minute, t.second);
    SendTracked(command);
}

// The delta as "%4.2f" gives it in the C locale (a point, whatever the user's
// locale): two decimals, at least four characters.
std::string FixedTwoDecimals(double value) {
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string fixed(text, result.ptr);
    if (fixed.size() < 4) fixed.insert(0, 4 - fixed.size(), ' ');
    return fixed;
}

int ClockField(int panel, int event, bool limitsDay) {
    if (event == EVENT_COMMIT && limitsDay) LimitClockDay(panel);
    else if (event == EVENT_RIGHT_CLICK) DateAndTimePopUp();
    return 0;
}

}  // namespace

int SyncToPC(int panel, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_SYNC_CLOCK);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    ClockTime t = PcTimeAtNextSecond();
    SendClock(t);
    SetCtrlVal(panel, PANEL_SETYEAR, t.year);
    SetCtrlVal(panel, PANEL_SETMONTH, t.month);
    LimitClockDay(panel);
    const int values[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (int i = 0; i < 6; ++i) SetCtrlVal(panel, kClockFields[i], values[i]);
    DimClockFields(panel, 1);
    return 0;
}

int SetClock(int panel, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_MANUALLY_SET_CLOCK);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    ClockTime t{};
    t.year = IntControlValue(panel, PANEL_SETYEAR);
    t.month = IntControlValue(panel, PANEL_SETMONTH);
    t.day = IntControlValue(panel, PANEL_SETDAY);
    t.hour = IntControlValue(panel, PANEL_SETHOUR);
    t.minute = IntControlValue(panel, PANEL_SETMINUTE);
    t.second = IntControlValue(panel, PANEL_SETSECOND);
    // A day past the month's end is sent as its last day; the field keeps it.
    if (t.day > DaysInMonth(t.year, t.month)) t.day = DaysInMonth(t.year, t.month);
    DimClockFields(panel, 1);
    SendClock(t);
    return 0;
}

int ReadClock(int panel, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        DimClockFields(panel, 1);
        SendTracked("RT\r\n");
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_READ_CLOCK);
    }
    return 0;
}

int CompClock(int panel, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        SetCtrlAttribute(panel, PANEL_CLOCKDELTA, ATTR_DIMMED, 1);
        SendTracked("RZ\r\n");
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_COMPARE_CLOCK);
    }
    return 0;
}

bool ClockReadBack(const char* line) {
    const int panel = mainPanel;
    const int values[] = {LineIntAt(line, 4),  LineIntAt(line, 9),  LineIntAt(line, 12),
                          LineIntAt(line, 15), LineIntAt(line, 18), LineIntAt(line, 21)};
    const bool fits = FitsControl(panel, PANEL_SETYEAR, values[0]) &&
                      IsDate(values[0], values[1], values[2]) &&
                      IsTimeOfDay(values[3], values[4], values[5]);
    if (fits) {
        for (int i = 0; i < 6; ++i) {
            // The day's maximum may still be that of another month the user
            // committed: raise it to this month's first, or the day is cut.
            if (kClockFields[i] == PANEL_SETDAY) LimitClockDay(panel);
            SetCtrlVal(panel, kClockFields[i], values[i]);
            SetCtrlAttribute(panel, kClockFields[i], ATTR_DIMMED, 0);
        }
    }
    // The buttons come back either way, so that the clock can be read again.
    for (int button : {PANEL_SYNCTOPC, PANEL_SETCLOCK, PANEL_READCLOCK, PANEL_COMPCLOCK})
        SetCtrlAttribute(panel, button, ATTR_DIMMED, 0);
    return fits;
}

bool CompareClockReply(const char* line, bool mayWait) {
    const int hour = LineIntAt(line, 15), minute = LineIntAt(line, 18),
              second = LineIntAt(line, 21);
    if (!IsTimeOfDay(hour, minute, second)) {
        ReplyAnswered();  // answered, but not with a time of day
        return true;
    }
    if (!mayWait) return false;
    // The PC time of the reply: the start of the next PC second, less the time
    // spent waiting for it.
    long t0 = ProcessorClockMs();
    int pcHour = 0, pcMinute = 0, pcSecond = 0;
    CVI_GetSystemTime(&pcHour, &pcMinute, &pcSecond);
    WaitForNextSecond(&pcHour, &pcMinute, &pcSecond);
    double waited = static_cast<double>(ProcessorClockMs() - t0) / 1000.0;
    double pcTime = 3600.0 * pcHour + 60.0 * pcMinute + pcSecond - waited;
    // Only the times of day are compared; the dates play no part.
    double instrumentTime = 3600.0 * hour + 60.0 * minute + second;
    SetCtrlAttribute(mainPanel, PANEL_CLOCKDELTA, ATTR_DIMMED, 0);
    SetCtrlVal(mainPanel, PANEL_CLOCKDELTA, FixedTwoDecimals(instrumentTime - pcTime));
    ReplyAnswered();
    return true;
}

int SetYear(int panel, int, int event, void*, int, int) { return ClockField(panel, event, true); }
int SetMonth(int panel, int, int event, void*, int, int) { return ClockField(panel, event, true); }
int SetDay(int panel, int, int event, void*, int, int) { return ClockField(panel, event, false); }
int SetHour(int panel, int, int event, void*, int, int) { return ClockField(panel, event, false); }
int SetMinute(int panel, int, int event, void*, int, int) {
    return ClockField(panel, event, false);
}
int SetSecond(int panel, int, int event, void*, int, int) {
    return ClockField(panel, event, false);
}
