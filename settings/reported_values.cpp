// Dates and times the instrument reports, checked before they are shown. A
// corrupted reply must not be clamped into a value that looks real: the
// control keeps what it showed.
#include "settings/settings.h"

bool IsDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsTimeOfDay(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}
