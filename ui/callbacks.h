// Every callback the panel resource binds to a control, a menu item, a timer
// or the panel itself. Each is defined in the folder of the subsystem that
// owns the control (see docs/ARCHITECTURE.md).
#pragma once

#define KELVARA_CTRL_CALLBACK(name) \
    int name(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
#define KELVARA_MENU_CALLBACK(name) \
    void name(int menuBar, int menuItem, void* callbackData, int panel);

// X(name)
// A table, laid out by hand:
// clang-format off
#define KELVARA_CONTROL_CALLBACKS(X)                                              \
    /* link/ */                                                                   \
    X(ComPort) X(ChangeComport) X(ReScan) X(SecondTimer)                          \
    /* settings/ */                                                               \
    X(SampleRate) X(BurstLength) X(BurstInterval) X(NewFile) X(TimeTag)           \
    X(PressureSensor) X(TempSensor) X(WaterTemp) X(ExtPressureSensors)            \
    X(FileStartTime) X(StartYear) X(StartMonth) X(StartDay) X(StartHour)          \
    X(StartMinute) X(SyncToPC) X(SetClock) X(ReadClock) X(CompClock) X(SetYear)   \
    X(SetMonth) X(SetDay) X(SetHour) X(SetMinute) X(SetSecond) X(BluePower)       \
    X(ReadBattery) X(BatteryVoltage) X(BatteryTypeSelect) X(OutputLocal)          \
    X(OutputBlue) X(OutputShore) X(OutputData)                                    \
    /* charts/ */                                                                 \
    X(PlotSourceSelect) X(RawStartStop) X(RawTrace1) X(RawTrace2) X(RawTrace3)    \
    X(RawTrace4) X(RawPlotXAsis) X(TimeTagResetPlot) X(ChartRawData)              \
    X(ProcessedStartStop) X(ProcessedTrace1) X(ProcessedTrace2) X(ProcessedTrace3) \
    X(ProcessedTrace4) X(FreshSaltWater) X(Trace1WavePeriod) X(Trace2WavePeriod)  \
    X(Trace3WavePeriod) X(Trace4WavePeriod) X(Trace1SensorDepth)                  \
    X(Trace2SensorDepth) X(Trace3SensorDepth) X(Trace4SensorDepth)                \
    X(ChartProcessedData)                                                         \
    /* files/ */                                                                  \
    X(ReadActiveFile) X(StartNewFile) X(UpLoadFile) X(UpLoadTimer)                \
    X(ReadFileTimer) X(SelectFileSpeed) X(FileForward) X(FileBack)                \
    X(OpenFileToPlot) X(RecordingTimer) X(FilePosition)
// clang-format on

// A table, laid out by hand:
// clang-format off
#define KELVARA_MENU_CALLBACKS(X)                                                  \
    /* app/ */ X(ExitKelvara) X(ScaleResizeMenu) X(AboutKelvara)                   \
    /* link/ */ X(OpenDeviceByPath)                                                \
    /* files/ */ X(Openfile) X(ClosePlotFile) X(HelpOpenFile2Plot)                 \
    X(SaveOutputDataToFile) X(StopOutputDataToFile) X(HelpOnSaveOutput2File)       \
    /* charts/ */ X(PrintAllMenu) X(PrintRawChartMenu) X(PrintProcessMenu)       \
    /* analysis_window/ */ X(AnalyseFile)
// clang-format on

KELVARA_CONTROL_CALLBACKS(KELVARA_CTRL_CALLBACK)
KELVARA_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)

// The main panel's own callback (close box), app/.
int panelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
