// The instrument-settings rules the rest of the program calls.
#pragma once

int DaysInMonth(int year, int month);
int NoOfDevice();
void SetStartTime();
// "$RQ": the start time read back one minute later, into the five fields.
void StartTimeReadBack(const char* line);
// "$RZ": the clock comparison into the clock-delta display.
void CompareClockReply(const char* line);
// Dim, read, wait 0.1 s, format, write, await: the tail of every accepted
// setting commit. onCommand/offCommand for switches (value != 0 / == 0);
// for numbers pass a printf format with one %i as onCommand and nullptr.
void WriteAndConfirm(int panel, int control, const char* onCommand, const char* offCommand);
