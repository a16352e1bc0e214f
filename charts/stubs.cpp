// Placeholder definitions until this subsystem is built; each is replaced by
// the real callback in a file of its own.
#include "ui/callbacks.h"

#include "charts/charts.h"
// Each of these callbacks ignores its panel, control and event and returns 0, so any control wired
// to one does nothing and never calls up help.
int PlotSourceSelect(int, int, int, void*, int, int) { return 0; }
int RawStartStop(int, int, int, void*, int, int) { return 0; }
int RawTrace1(int, int, int, void*, int, int) { return 0; }
int RawTrace2(int, int, int, void*, int, int) { return 0; }
int RawTrace3(int, int, int, void*, int, int) { return 0; }
int RawTrace4(int, int, int, void*, int, int) { return 0; }
int RawPlotXAsis(int, int, int, void*, int, int) { return 0; }
int TimeTagResetPlot(int, int, int, void*, int, int) { return 0; }
int ChartRawData(int, int, int, void*, int, int) { return 0; }
// The processed-chart controls (start/stop, trace, water type, wave period and sensor depth) are
// empty here as well, so processingOn, processMode and the settings stay at their start values.
int ProcessedStartStop(int, int, int, void*, int, int) { return 0; }
int ProcessedTrace1(int, int, int, void*, int, int) { return 0; }
int ProcessedTrace2(int, int, int, void*, int, int) { return 0; }
int ProcessedTrace3(int, int, int, void*, int, int) { return 0; }
int ProcessedTrace4(int, int, int, void*, int, int) { return 0; }
int FreshSaltWater(int, int, int, void*, int, int) { return 0; }
int Trace1WavePeriod(int, int, int, void*, int, int) { return 0; }
int Trace2WavePeriod(int, int, int, void*, int, int) { return 0; }
int Trace3WavePeriod(int, int, int, void*, int, int) { return 0; }
int Trace4WavePeriod(int, int, int, void*, int, int) { return 0; }
int Trace1SensorDepth(int, int, int, void*, int, int) { return 0; }
int Trace2SensorDepth(int, int, int, void*, int, int) { return 0; }
int Trace3SensorDepth(int, int, int, void*, int, int) { return 0; }
int Trace4SensorDepth(int, int, int, void*, int, int) { return 0; }
int ChartProcessedData(int, int, int, void*, int, int) { return 0; }
// The line is neither parsed nor plotted, whatever its content.
void RawDataPlot(const char*) {}
// Nothing is restarted: the tide and wave set-up flags keep their values.
void ResetProcessCharting(int) {}
// Returns unit gain for every range code.
double YAxisGainForRange(int) { return 1.0; }
// Leaves the gain of both charts as it is.
void SetChartsYAxisGain(int) {}
