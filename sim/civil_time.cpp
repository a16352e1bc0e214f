/*
 * Converts between calendar dates and a signed count of whole seconds from 1970-01-01 00:00:00,
 * and reads and writes the text forms the simulator uses. ParseIso and ParseWire both go through
 * ParseForm, which checks a fixed layout character by character and then runs IsValid, so a parsed
 * time is both well formed and a real Gregorian date in the years 1970 to 9999. ToSeconds builds
 * on DaysFromCivil, and FromSeconds reverses it, splitting off the time of day first. No state is
 * kept between calls.
 */
#include "sim/civil_time.h"

#include <cctype>
#include <cstdio>

namespace sim {

// A month outside 1 to 12 has 0 days, so IsValid refuses every day of it; for example 1900 gives
// 28 for February and 2000 gives 29.
int DaysInMonthOf(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

bool IsValid(const CivilTime& t) {
    return t.year >= 1970 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonthOf(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
           t.minute < 60 && t.second >= 0 && t.second < 60;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls last; for February 29 doy is (153*11+2)/5 + 28 = 365. Tracing 1970-01-01 gives era
    // 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// No range check is made: an invalid time still gives a number. The hour and minute products are
// long long, so large values do not overflow int.
long long ToSeconds(const CivilTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

// Division truncates toward zero, so a negative remainder is moved into 0 to 86399 by borrowing a
// day; -1 becomes day -1 with rest 86399, which is 1969-12-31 23:59:59.
CivilTime FromSeconds(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 come from the March-based year, so they add one to the year.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

namespace {

// Reads exactly `width` digits at text[pos]; false when any is not a digit.
bool Digits(const std::string& text, size_t pos, int width, int& out) {
    // Checks the length before reading, so short text fails instead of reading past its end.
    if (pos + width > text.size()) return false;
    out = 0;
    for (int i = 0; i < width; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (!std::isdigit(c)) return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool At(const std::string& text, size_t pos, char c) { return pos < text.size() && text[pos] == c; }

// Parses "<year>-mm-ddThh:mm[:ss]" with a year of yearWidth digits.
bool ParseForm(const std::string& text, int yearWidth, bool withSeconds, CivilTime& out) {
    CivilTime t;
    // m is the index of the month's first digit, and every later field is found from it.
    const size_t m = yearWidth + 1;
    // The part after the year is "-mm-ddThh:mm", which is 12 characters, or 15 with ":ss";
    // "24-05-01T12:30" is 14 long. Because the length must match exactly, trailing text is
    // refused.
    const size_t expected = yearWidth + (withSeconds ? 15 : 12);
    if (text.size() != expected) return false;
    if (!Digits(text, 0, yearWidth, t.year) || !At(text, m - 1, '-') ||
        !Digits(text, m, 2, t.month) || !At(text, m + 2, '-') || !Digits(text, m + 3, 2, t.day) ||
        !At(text, m + 5, 'T') || !Digits(text, m + 6, 2, t.hour) || !At(text, m + 8, ':') ||
        !Digits(text, m + 9, 2, t.minute))
        return false;
    if (withSeconds && (!At(text, m + 11, ':') || !Digits(text, m + 12, 2, t.second))) return false;
    // Two-digit wire years therefore run from 2000 to 2099.
    if (yearWidth == 2) t.year += 2000;
    // `out` is written only on success, so a caller's value survives a refused text.
    if (!IsValid(t)) return false;
    out = t;
    return true;
}

}  // namespace

bool ParseIso(const std::string& text, CivilTime& out) {
    // Given the exact length check, a 19-character text can match only the form with seconds and a
    // 16-character one only the form without.
    return ParseForm(text, 4, true, out) || ParseForm(text, 4, false, out);
}

bool ParseWire(const std::string& text, bool withSeconds, CivilTime& out) {
    return ParseForm(text, 2, withSeconds, out);
}

std::string FormatIso(const CivilTime& t, bool withSeconds) {
    char buf[40];
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute);
    return buf;
}

}  // namespace sim
