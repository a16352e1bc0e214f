// The instrument-settings rules the rest of the program calls, and the pieces
// the settings callbacks share.
#pragma once

int DaysInMonth(int year, int month);
int NoOfDevice();
void SetStartTime();
// "$RQ": the start time read back one minute later, into the five fields.
void StartTimeReadBack(const char* line);
// "$RZ": the clock comparison into the clock-delta display.
void CompareClockReply(const char* line);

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
