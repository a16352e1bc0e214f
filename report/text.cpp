/*
 * Formats times and numbers as text for the report: seconds since 1970 as a UTC date or minute, a
 * number to fixed decimals, and a span of seconds rounded to whole minutes in its two largest
 * units.
 */
#include "report/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace report {
namespace {

std::string Utc(double time, const char* format) {
    // Rounding down keeps fractional seconds from moving a time into the next minute.
    const std::time_t t = static_cast<std::time_t>(std::floor(time));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

std::string UtcMinute(double time) { return Utc(time, "%Y-%m-%d %H:%M"); }
std::string UtcDate(double time) { return Utc(time, "%Y-%m-%d"); }

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "–";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Duration(double seconds) {
    // Negative spans count as zero; halves round up, so 90 s gives 2 min and 5400 s gives "1 h 30
    // min".
    const long minutes = std::lround(std::max(0.0, seconds) / 60.0);
    const long days = minutes / 1440, hours = minutes / 60 % 24, rest = minutes % 60;
    char text[64];
    if (days > 0) std::snprintf(text, sizeof text, "%ld d %ld h", days, hours);
    else if (hours > 0) std::snprintf(text, sizeof text, "%ld h %ld min", hours, rest);
    else std::snprintf(text, sizeof text, "%ld min", rest);
    return text;
}

}  // namespace report
