// The callbacks of the charts' controls and of the Print menu.
#pragma once

#include "ui/callback_declarations.h"

// X(name)
// A table, laid out by hand:
// clang-format off
#define CHARTS_CONTROL_CALLBACKS(X)                                               \
    X(PlotSourceSelect) X(RawStartStop) X(RawTrace1) X(RawTrace2) X(RawTrace3)    \
    X(RawTrace4) X(RawPlotXAsis) X(TimeTagResetPlot) X(ChartRawData)              \
    X(ProcessedStartStop) X(ProcessedTrace1) X(ProcessedTrace2) X(ProcessedTrace3) \
    X(ProcessedTrace4) X(FreshSaltWater) X(Trace1WavePeriod) X(Trace2WavePeriod)  \
    X(Trace3WavePeriod) X(Trace4WavePeriod) X(Trace1SensorDepth)                  \
    X(Trace2SensorDepth) X(Trace3SensorDepth) X(Trace4SensorDepth)                \
    X(ChartProcessedData)
#define CHARTS_MENU_CALLBACKS(X) X(PrintAllMenu) X(PrintRawChartMenu) X(PrintProcessMenu)
// clang-format on

CHARTS_CONTROL_CALLBACKS(KELVARA_CTRL_CALLBACK)
CHARTS_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)
