// What the charts say about their traces: the legend names each trace by the
// data it carries ("Trace 1: Device 1 pressure"), a trace that carries none is
// not drawn, and a hint tells the user why nothing plots while data arrives.
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/state.h"
#include "charts/charts.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

const char* const kProcessNames[4] = {"", "water depth", "tide level", "wave surface"};

void RawSourceName(const TraceSelection& s, char* text, int size) {
    switch (s.channel) {
        case 4: std::snprintf(text, static_cast<std::size_t>(size), "Device %d sensor temperature", s.device); break;
        case 6: std::snprintf(text, static_cast<std::size_t>(size), "Device %d water temperature", s.device); break;
        default: std::snprintf(text, static_cast<std::size_t>(size), "Device %d pressure", s.device); break;
    }
}

bool Selected(const TraceSelection& s) { return s.device != 0 || s.channel != 0; }

}  // namespace

void ShowChartTraces(int panel) {
    for (int i = 0; i < 4; ++i) {
        const TraceSelection& s = rawChart.traceSelection[i];
        const int mode = processing.processMode[i];
        char source[64], name[128];
        RawSourceName(s, source, sizeof source);
        std::snprintf(name, sizeof name, "Trace %d: %s", i + 1, source);
        SetTraceAttribute(panel, PANEL_CHARTRAWDATA, i + 1, ATTR_TRACE_NAME, name);
        SetTraceAttribute(panel, PANEL_CHARTRAWDATA, i + 1, ATTR_TRACE_VISIBLE, Selected(s));
        // Processed trace i works on the pressure of raw trace i.
        const bool processed = Selected(s) && mode >= 1 && mode <= 3;
        if (processed)
            std::snprintf(name, sizeof name, "Trace %d: %s, %s", i + 1, source, kProcessNames[mode]);
        SetTraceAttribute(panel, PANEL_CHARTPROCESSEDDATA, i + 1, ATTR_TRACE_NAME,
                          processed ? name : "");
        SetTraceAttribute(panel, PANEL_CHARTPROCESSEDDATA, i + 1, ATTR_TRACE_VISIBLE, processed);
    }
}

void ShowPlotHint(int dataArrived) {
    bool anySelected = false;
    for (const TraceSelection& s : rawChart.traceSelection) anySelected = anySelected || Selected(s);
    const int show = dataArrived && (!rawPlotOn || !anySelected);
    // Only a change reaches the chart: this runs for every data line.
    if (show == rawChart.plotHintShown) return;
    rawChart.plotHintShown = show;
    SetChartAttribute(mainPanel, PANEL_CHARTRAWDATA, ATTR_CHART_HINT,
                      show ? kPlotHint : "");
}

void ForgetPlotValues() {
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 4; ++i) {
        rawChart.rawPlotValues[i] = none;
        processing.processedPlotValues[i] = none;
        rawChart.traceStale[i] = 0;
    }
}
