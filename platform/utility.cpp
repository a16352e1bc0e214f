// Time and small utilities, all on the face's clock.
#include "platform/utility.h"

#include <cmath>
#include <cstring>

#include "platform/core_internal.h"

void Delay(double seconds) {
    // Zero or negative durations return at once without reaching the face's clock.
    if (seconds > 0) core::TheFace().sleep(seconds);
}

void SleepBriefly(double seconds) { Delay(seconds); }

int GetSystemDate(int* month, int* day, int* year) {
    int y, mo, d, h, mi;
    double s;
    // Both date and time come from one localTime read; null outputs are skipped and 0 is always
    // returned.
    core::TheFace().localTime(&y, &mo, &d, &h, &mi, &s);
    if (month) *month = mo;
    if (day) *day = d;
    if (year) *year = y;
    return 0;
}

int CVI_GetSystemTime(int* hours, int* minutes, int* seconds) {
    int y, mo, d, h, mi;
    double s;
    core::TheFace().localTime(&y, &mo, &d, &h, &mi, &s);
    if (hours) *hours = h;
    if (minutes) *minutes = mi;
    // Fractional seconds are floored, e.g. 59.7 gives 59.
    if (seconds) *seconds = static_cast<int>(std::floor(s));
    return 0;
}

// Seconds to milliseconds, floored: 1.2345 s gives 1234.
long ProcessorClockMs() { return static_cast<long>(std::floor(core::Now() * 1000.0)); }

double Timer() { return core::Now(); }

double Pi() { return 3.14159265358979323846; }

// A null string counts as length 0.
int StringLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
