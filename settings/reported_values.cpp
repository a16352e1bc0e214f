// Values the instrument reports, checked against what their control can hold
// before they are shown. A corrupted reply must not be clamped into a value
// that looks real, nor show as "inf": the control keeps what it showed.
#include <cmath>

#include "platform/platform.h"
#include "settings/settings.h"

bool FitsControl(int panel, int control, double value)
{
    if (!std::isfinite(value))
        return false;
    double minimum = 0.0, maximum = 0.0;
    GetCtrlAttribute(panel, control, ATTR_MIN_VALUE, &minimum);
    GetCtrlAttribute(panel, control, ATTR_MAX_VALUE, &maximum);
    // Limits with minimum >= maximum mean no range.
    return !(minimum < maximum) || (value >= minimum && value <= maximum);
}

bool IsDate(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsTimeOfDay(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}
