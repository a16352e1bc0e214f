// State of the raw-data chart: which data lines feed each of its four traces,
// the values collected during the present sample period, and the chart
// switches that only the chart controls and the data-line parser use.
// Index 0 to 3 is trace 1 to 4 of both charts.
#pragma once

struct TraceSelection {
    int device;   // 0 none, 1 the Kelvara, 2..16 external sensors
    int channel;  // 0 none, 1 pressure, 4 sensor temperature, 6 water temperature
};

struct RawChartState {
    TraceSelection traceSelection[4] = {};
    double rawPlotValues[4] = {};     // plotted as one point per trace (scaled)
    double rawDisplayValues[4] = {};  // last unscaled value, for the raw value displays
    int traceStale[4] = {};           // no matching line since the last plot
    int processedRate = 0;            // streamSampleRate of the last processing restart
    int timeTagReset = 0;             // clear both charts on every time line
    int plotHintShown = 0;            // the raw chart shows kPlotHint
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
