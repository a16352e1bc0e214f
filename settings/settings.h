// The instrument-settings rules the rest of the program calls, and the pieces
// the settings callbacks share.
#pragma once

int DaysInMonth(int year, int month);
int NoOfDevice();

// ---- rules between settings ----------------------------------------------------
// The panel keeps these as the user edits one control at a time; kelvara-cli
// checks a whole request against them before it writes anything.
// The instrument stores at most 128 samples a second: devices x rate.
bool FitsDeviceBudget(int devices, int rate);
// A burst ends at least one minute before the next one starts; a burst length
// of 0 is continuous sampling.
bool BurstFitsInterval(int burstLength, int burstInterval);
// A delayed start lies ahead of the instrument's clock: the start (year,
// month, day, hour, minute) later than the clock (year ... second).
bool StartIsAfterClock(const int start[5], const int clock[6]);
void SetStartTime();
// The settings' rows of the reply table (link/replies.h), added by start-up.
void RegisterSettingsReplies();
// ---- values the instrument reports ---------------------------------------------
// Whether a value fits its control is FitsControl's (link/replies.h). A date
// has a month 1 to 12 and a day that month has (its year is the year field's
// to judge); a time of day runs from 00:00:00 to 23:59:59.
bool IsDate(int year, int month, int day);
bool IsTimeOfDay(int hour, int minute, int second);
// "$RQ": the start time read back one minute later, into the five fields and
// enabled. A date or time that the fields cannot hold is refused: the fields
// keep their values and stay dimmed. Returns false when refused.
bool StartTimeReadBack(const char* line);
// "$RT": the instrument's clock into the six clock fields, enabled, and the
// four clock buttons enabled; refused like the start time.
bool ClockReadBack(const char* line);
// "$RZ": the clock comparison into the clock-delta display, enabled, and
// awaitingReply cleared. The comparison waits for the start of the next PC
// second (up to one second); when mayWait is false it does not, and returns
// false having changed nothing, so the command stays pending. A time of day
// that cannot be one is refused: the display keeps its text and stays dimmed,
// the answer counts as received.
bool CompareClockReply(const char* line, bool mayWait);

// ---- write and confirm ---------------------------------------------------------
// How a setting's value goes on the wire after its two command letters:
// a number as "%i", a switch as 1 (value non-zero) or 2 (value 0; 0 is never
// sent).
enum SettingEncoding { SETTING_NUMBER, SETTING_SWITCH };

// The tail of every accepted setting commit: dim the control, read its value,
// then SendSetting. The control stays dimmed until the instrument's echo
// carries the value the control holds.
void WriteAndConfirm(int panel, int control, const char* letters, SettingEncoding encoding);
// Wait 0.1 s, format "<letters>,<value>\r\n" into lastCommand, write it while
// a port is open and set awaitingReply. For callers that dimmed and read the
// control themselves (the sample rate checks the device budget in between).
void SendSetting(const char* letters, int value, SettingEncoding encoding);

// ---- entry hints ----------------------------------------------------------------
// Keys typed into a numeric entry: red text and its hint visible. Editing ends
// (commit or lost focus): black text and the hint hidden.
void ShowEditing(int panel, int control, int hint);
void EndEditing(int panel, int control, int hint);
