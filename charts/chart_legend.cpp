// What the charts say about their traces: the legend names each trace by the
// data it carries ("Trace 1: Device 1 pressure") and says "no data" for a
// trace whose data does not come, a trace that carries none is not drawn, a
// temperature on the raw chart brings its own axis in degrees, and a hint
// tells the user the one next step while nothing plots.
#include <cstdio>

#include "charts/chart_state.h"
#include "charts/charts.h"
#include "charts/plot_sources.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

const char* const kProcessNames[4] = {"", "water depth", "tide level", "wave surface"};

void RawSourceName(const TraceSelection& s, char* text, int size) {
    switch (s.channel) {
        case 4:
            std::snprintf(text, static_cast<std::size_t>(size), "Device %d sensor temperature",
                          s.device);
            break;
        case 6:
            std::snprintf(text, static_cast<std::size_t>(size), "Device %d water temperature",
                          s.device);
            break;
        default:
            std::snprintf(text, static_cast<std::size_t>(size), "Device %d pressure", s.device);
            break;
    }
}

bool Selected(const TraceSelection& s) { return s.device != 0 || s.channel != 0; }

// The instrument's own temperatures, plotted at kTemperatureBarPerDegree.
bool Temperature(const TraceSelection& s) {
    return s.device == 1 && (s.channel == 4 || s.channel == 6);
}

bool AnySelected() {
    for (const TraceSelection& s : rawChart.traceSelection)
        if (Selected(s)) return true;
    return false;
}

// The one next step towards a plot, or "" while the charts plot (or wait
// for lines of a source that is ready).
const char* PlotHintNow() {
    const bool choose = !AnySelected();
    const bool switchOn = !rawPlotOn;
    const char* const step = choose && switchOn ? kPlotHint
                             : choose           ? kChooseTraceHint
                             : switchOn         ? kSwitchPlottingHint
                                                : "";
    if (plotSource == kPlotFromFile) return PlaybackFileOpen() ? step : kOpenFileHint;
    if (rawChart.linesArrived) return step;  // lines come: the port works
    if (!PortOpen()) return PlaybackFileOpen() ? kFileSourceHint : kChoosePortHint;
    return "";  // a port is open: its lines may still come
}

}  // namespace

void ShowChartTraces(int panel) {
    bool temperature = false;
    for (int i = 0; i < 4; ++i) {
        const TraceSelection& s = rawChart.traceSelection[i];
        const int mode = processing.processMode[i];
        const char* const noData = rawChart.traceData[i] == TraceData::None ? " (no data)" : "";
        char source[64], name[160];
        RawSourceName(s, source, sizeof source);
        std::snprintf(name, sizeof name, "Trace %d: %s%s", i + 1, source, noData);
        SetTraceAttribute(panel, PANEL_CHARTRAWDATA, i + 1, ATTR_TRACE_NAME, name);
        SetTraceAttribute(panel, PANEL_CHARTRAWDATA, i + 1, ATTR_TRACE_VISIBLE, Selected(s));
        temperature = temperature || Temperature(s);
        // Processed trace i works on the pressure of raw trace i.
        const bool processed = Selected(s) && mode >= 1 && mode <= 3;
        if (processed)
            std::snprintf(name, sizeof name, "Trace %d: %s, %s%s", i + 1, source,
                          kProcessNames[mode], noData);
        SetTraceAttribute(panel, PANEL_CHARTPROCESSEDDATA, i + 1, ATTR_TRACE_NAME,
                          processed ? name : "");
        SetTraceAttribute(panel, PANEL_CHARTPROCESSEDDATA, i + 1, ATTR_TRACE_VISIBLE, processed);
    }
    // Temperatures share the pressure axis; their own axis on the right reads
    // them in degrees without dividing by hand.
    SetChartAttribute(panel, PANEL_CHARTRAWDATA, ATTR_CHART_RIGHT_AXIS_SCALE,
                      temperature ? 1.0 / kTemperatureBarPerDegree : 0.0);
    SetChartAttribute(panel, PANEL_CHARTRAWDATA, ATTR_CHART_RIGHT_AXIS_NAME,
                      temperature ? "°C" : "");
}

void ShowPlotHint(int dataArrived) {
    rawChart.linesArrived = dataArrived;
    RefreshPlotHint();
}

void RefreshPlotHint() {
    const char* const hint = PlotHintNow();
    // Only a change reaches the chart: this runs for every data line.
    if (hint == rawChart.plotHint) return;
    rawChart.plotHint = hint;
    SetChartAttribute(mainPanel, PANEL_CHARTRAWDATA, ATTR_CHART_HINT, hint);
}

void ForgetPlotValues() {
    bool named = false;
    for (int i = 0; i < 4; ++i) {
        rawChart.rawPlotValues[i] = kNoPoint;
        processing.processedPlotValues[i] = kNoPoint;
        rawChart.traceStale[i] = 0;
        named = named || rawChart.traceData[i] == TraceData::None;
        rawChart.traceData[i] = TraceData::Waiting;  // until the new start's data comes
    }
    if (named) ShowChartTraces(mainPanel);
}
