// How the report writes times and numbers.
#pragma once

#include <string>

namespace report {

// "2026-03-05 07:04" (UTC) from seconds since 1970.
std::string UtcMinute(double time);
// "2026-03-05" (UTC).
std::string UtcDate(double time);
// "%.2f" and the like; "–" for a number that is not finite.
std::string Fixed(double value, int decimals);
// "30 d 4 h", "5 h 12 min", "12 min".
std::string Duration(double seconds);

}  // namespace report
