// State of the raw-data chart: which data lines feed each of its four traces,
// the values collected during the present sample period, and the chart
// switches that only the chart controls and the data-line parser use.
// Index 0 to 3 is trace 1 to 4 of both charts.
#pragma once

#include <limits>

// A point that is not drawn (the charts leave a gap).
constexpr double kNoPoint = std::numeric_limits<double>::quiet_NaN();

struct TraceSelection {
    int device;   // 0 none, 1 the Kelvara, 2..16 external sensors
    int channel;  // 0 none, 1 pressure, 4 sensor temperature, 6 water temperature
};

enum class TraceData {
    Waiting,  // no value yet, and no whole sample period has passed
    Arrived,  // a value came: a later gap plots the stale marker
    None,     // a whole sample period passed without a value
};

struct RawChartState {
    TraceSelection traceSelection[4] = {};
    // Plotted as one point per trace (scaled); not a number leaves a gap, so
    // the first period after plotting starts draws nothing rather than 0.
    double rawPlotValues[4] = {kNoPoint, kNoPoint, kNoPoint, kNoPoint};
    double rawDisplayValues[4] = {};  // last unscaled value, for the raw value displays
    int traceStale[4] = {};           // no matching line since the last plot
    // Whether a trace's data ever came from the present source: a trace that
    // never got a value (a sensor switched off or absent) draws nothing and
    // its legend says "no data", instead of a flat line at the stale marker.
    TraceData traceData[4] = {};
    int processedRate = 0;      // streamSampleRate of the last processing restart
    int timeTagReset = 0;       // clear both charts on every time line
    int linesArrived = 0;       // a data line came from the present source
    const char* plotHint = "";  // the hint the raw chart shows ("" none)
};
extern RawChartState rawChart;

// The selection of a raw trace ring's item: 0 none, 1 pressure, 2 pressure-sensor
// temperature, 3 water temperature, m >= 4 pressure of device m - 2.
// Returns false for a negative item (selection unchanged).
bool TraceSelectionForItem(int item, TraceSelection* selection);

// X-axis modes of both charts (ring values 0 to 5).
struct XAxisMode {
    int pointsPerScreen;
    double gain;
    const char* name;
    int labelPrecision;
    int inSeconds;
};
constexpr int kXAxisModeCount = 6;
extern const XAxisMode kXAxisModes[kXAxisModeCount];

// Chart points per sample-period line: in seconds mode 32 / rate (the value of
// the line truncated toward zero, integer division; 0 for a rate of 0), else 1.
int PlotRepetitions(double rateValue, int inSeconds);

// Puts the chart state (rawChart and processing) back to start-up.
void ResetChartState();
