// Time and small utilities of the run-time layer. Every wait and every clock
// read of the program goes through here, so that tests run on a virtual clock.
#pragma once

// Blocks for the given seconds; nothing else runs meanwhile (no callback, no
// timer tick, no serial event). On the virtual clock it advances time at once.
void Delay(double seconds);
// Local date and time of day of the machine (virtual in tests).
int GetSystemDate(int* month, int* day, int* year);
int CVI_GetSystemTime(int* hours, int* minutes, int* seconds);
// A processor clock in milliseconds, monotonic.
long ProcessorClockMs();
// Waits about `seconds` without spinning a core; used by loops that poll the
// clock for a change (e.g. the next PC second). Same as Delay on the virtual
// clock.
void SleepBriefly(double seconds);
// Seconds since the layer started, monotonic (for measurements and logs).
double Timer();
double Pi();
int StringLength(const char* text);
