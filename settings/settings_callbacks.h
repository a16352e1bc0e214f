// The callbacks of the settings' controls: sampling and sensors, delayed
// start, clock, Bluetooth power, battery, outputs.
#pragma once

#include "ui/callback_declarations.h"

// X(name)
// A table, laid out by hand:
// clang-format off
#define SETTINGS_CONTROL_CALLBACKS(X)                                             \
    X(SampleRate) X(BurstLength) X(BurstInterval) X(NewFile) X(TimeTag)           \
    X(PressureSensor) X(TempSensor) X(WaterTemp) X(ExtPressureSensors)            \
    X(FileStartTime) X(StartYear) X(StartMonth) X(StartDay) X(StartHour)          \
    X(StartMinute) X(SyncToPC) X(SetClock) X(ReadClock) X(CompClock) X(SetYear)   \
    X(SetMonth) X(SetDay) X(SetHour) X(SetMinute) X(SetSecond) X(BluePower)       \
    X(ReadBattery) X(BatteryVoltage) X(BatteryTypeSelect) X(OutputLocal)          \
    X(OutputBlue) X(OutputShore) X(OutputData)
// clang-format on

SETTINGS_CONTROL_CALLBACKS(KELVARA_CTRL_CALLBACK)
