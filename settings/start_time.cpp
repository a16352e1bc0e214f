// The delayed start: the instrument holds back all sampling until its clock
// passes the start date and time. The switch turns it on or off; the five
// fields hold the start time, sent as one command whichever field changed.
#include <cstdio>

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

constexpr int kStartFields[] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR,
                                PANEL_STARTMINUTE};

// The day field's maximum follows the year and the month.
void LimitStartDay(int panel) {
    int days = DaysInMonth(IntControlValue(panel, PANEL_STARTYEAR),
                           IntControlValue(panel, PANEL_STARTMONTH));
    SetCtrlAttribute(panel, PANEL_STARTDAY, ATTR_MAX_VALUE, days);
}

int StartField(int panel, int control, int event, bool limitsDay) {
    switch (event) {
        case EVENT_COMMIT:
            if (limitsDay) LimitStartDay(panel);
            EndEditing(panel, control, PANEL_STARTTIMEHINT);
            SetStartTime();
            break;
        case EVENT_RIGHT_CLICK: StartTimePopup(); break;
        case EVENT_KEYPRESS: ShowEditing(panel, control, PANEL_STARTTIMEHINT); break;
        case EVENT_LOST_FOCUS: EndEditing(panel, control, PANEL_STARTTIMEHINT); break;
    }
    return 0;
}

}  // namespace

int DaysInMonth(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2:
            // The instrument's calendar has no century rule: 2100 is a leap year.
            return year % 4 == 0 ? 29 : 28;
        default: return 31;
    }
}

bool StartIsAfterClock(const int start[5], const int clock[6]) {
    // Sampling starts when the clock's seconds are zero: a start in the
    // clock's own minute has passed already.
    for (int i = 0; i < 5; ++i)
        if (start[i] != clock[i]) return start[i] > clock[i];
    return false;
}

void SetStartTime() {
    int panel = mainPanel;
    int month = IntControlValue(panel, PANEL_STARTMONTH);
    int year = IntControlValue(panel, PANEL_STARTYEAR);
    int day = IntControlValue(panel, PANEL_STARTDAY);
    // A day past the month's end is sent as its last day; the field keeps it.
    if (day > DaysInMonth(year, month)) day = DaysInMonth(year, month);
    int hour = IntControlValue(panel, PANEL_STARTHOUR);
    int minute = IntControlValue(panel, PANEL_STARTMINUTE);
    for (int field : kStartFields) SetCtrlAttribute(panel, field, ATTR_DIMMED, 1);
    char command[48];
    std::snprintf(command, sizeof command, "WQ,%02i-%02i-%02iT%02i:%02i\r\n", year - 2000, month,
                  day, hour, minute);
    SendTracked(command);
}

bool StartTimeReadBack(const char* line) {
    int panel = mainPanel;
    int year = LineIntAt(line, 4);
    int month = LineIntAt(line, 9);
    int day = LineIntAt(line, 12);
    int hour = LineIntAt(line, 15);
    int minute = LineIntAt(line, 18);
    // What the instrument reports must be a date and time the fields can hold.
    if (!FitsControl(panel, PANEL_STARTYEAR, year) || !IsDate(year, month, day) ||
        !IsTimeOfDay(hour, minute, 0))
        return false;
    // The instrument reports the start one minute earlier than it is shown.
    if (++minute > 59) {
        minute = 0;
        if (++hour > 23) {
            hour = 0;
            if (++day > DaysInMonth(year, month)) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
    }
    // The last minute of the fields' last year has no next minute to show.
    if (!FitsControl(panel, PANEL_STARTYEAR, year)) return false;
    const int values[] = {year, month, day, hour, minute};
    for (int i = 0; i < 5; ++i) {
        if (kStartFields[i] == PANEL_STARTDAY)
            LimitStartDay(panel);  // so that the panel takes the day as it is
        SetCtrlVal(panel, kStartFields[i], values[i]);
        SetCtrlAttribute(panel, kStartFields[i], ATTR_DIMMED, 0);
    }
    SetCtrlAttribute(panel, PANEL_STARTTIMEHINT, ATTR_DIMMED, 0);
    return true;
}

int FileStartTime(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) WriteAndConfirm(panel, control, "WR", SETTING_SWITCH);
    else if (event == EVENT_RIGHT_CLICK) StartTimePopup();
    return 0;
}

int StartYear(int panel, int control, int event, void*, int, int) {
    return StartField(panel, control, event, true);
}

int StartMonth(int panel, int control, int event, void*, int, int) {
    return StartField(panel, control, event, true);
}

int StartDay(int panel, int control, int event, void*, int, int) {
    return StartField(panel, control, event, false);
}

int StartHour(int panel, int control, int event, void*, int, int) {
    return StartField(panel, control, event, false);
}

int StartMinute(int panel, int control, int event, void*, int, int) {
    return StartField(panel, control, event, false);
}
