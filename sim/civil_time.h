// Calendar arithmetic for the instrument's clock: local date and time as whole
// seconds counted from 1970-01-01 00:00:00 (the instrument knows no time zone).
#pragma once

#include <string>

namespace sim {

struct CivilTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

int DaysInMonthOf(int year, int month);  // Gregorian rule
bool IsValid(const CivilTime& t);
long long DaysFromCivil(int year, int month, int day);
long long ToSeconds(const CivilTime& t);
CivilTime FromSeconds(long long seconds);
// "YYYY-MM-DDThh:mm:ss" (the seconds may be left off); false when malformed or
// not a real date and time.
bool ParseIso(const std::string& text, CivilTime& out);
// The wire's two-digit-year forms: "yy-mm-ddThh:mm:ss" (withSeconds) or
// "yy-mm-ddThh:mm"; year 2000 + yy.
bool ParseWire(const std::string& text, bool withSeconds, CivilTime& out);
std::string FormatIso(const CivilTime& t, bool withSeconds = true);

}  // namespace sim
