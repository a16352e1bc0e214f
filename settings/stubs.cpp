// Placeholder definitions until this subsystem is built; each is replaced by
// the real callback in a file of its own.
#include "ui/callbacks.h"

#include "settings/settings.h"
// Each callback ignores all six arguments and returns 0 for any event, so a control bound to one
// of these reacts to no commit, key press or right click.
int SampleRate(int, int, int, void*, int, int) { return 0; }
int BurstLength(int, int, int, void*, int, int) { return 0; }
int BurstInterval(int, int, int, void*, int, int) { return 0; }
int NewFile(int, int, int, void*, int, int) { return 0; }
int TimeTag(int, int, int, void*, int, int) { return 0; }
int PressureSensor(int, int, int, void*, int, int) { return 0; }
int TempSensor(int, int, int, void*, int, int) { return 0; }
int WaterTemp(int, int, int, void*, int, int) { return 0; }
int ExtPressureSensors(int, int, int, void*, int, int) { return 0; }
int FileStartTime(int, int, int, void*, int, int) { return 0; }
int StartYear(int, int, int, void*, int, int) { return 0; }
int StartMonth(int, int, int, void*, int, int) { return 0; }
int StartDay(int, int, int, void*, int, int) { return 0; }
int StartHour(int, int, int, void*, int, int) { return 0; }
int StartMinute(int, int, int, void*, int, int) { return 0; }
int SyncToPC(int, int, int, void*, int, int) { return 0; }
int SetClock(int, int, int, void*, int, int) { return 0; }
int ReadClock(int, int, int, void*, int, int) { return 0; }
int CompClock(int, int, int, void*, int, int) { return 0; }
int SetYear(int, int, int, void*, int, int) { return 0; }
int SetMonth(int, int, int, void*, int, int) { return 0; }
int SetDay(int, int, int, void*, int, int) { return 0; }
int SetHour(int, int, int, void*, int, int) { return 0; }
int SetMinute(int, int, int, void*, int, int) { return 0; }
int SetSecond(int, int, int, void*, int, int) { return 0; }
int BluePower(int, int, int, void*, int, int) { return 0; }
int ReadBattery(int, int, int, void*, int, int) { return 0; }
int BatteryVoltage(int, int, int, void*, int, int) { return 0; }
int BatteryTypeSelect(int, int, int, void*, int, int) { return 0; }
int OutputLocal(int, int, int, void*, int, int) { return 0; }
int OutputBlue(int, int, int, void*, int, int) { return 0; }
int OutputShore(int, int, int, void*, int, int) { return 0; }
int OutputData(int, int, int, void*, int, int) { return 0; }
// Returns 31 for every year and month, so any day limit taken from it allows day 31 in February as
// well.
int DaysInMonth(int, int) { return 31; }
// Reports zero devices, so a product of devices and rate taken from it is 0 for every rate.
int NoOfDevice() { return 0; }
// Sends nothing and dims no field; the definitions after it likewise ignore their arguments and
// change no control.
void SetStartTime() {}
void StartTimeReadBack(const char*) {}
void CompareClockReply(const char*) {}
void WriteAndConfirm(int, int, const char*, const char*) {}
