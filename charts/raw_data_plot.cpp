// RawDataPlot: consumes one data line "D<device>,C<channel>,<value>" from the
// instrument or from a played-back file, read once by its producer
// (charts/data_line.h). Values of a sample period are collected per trace and
// plotted, one point per trace on each chart, when the next sample-period line
// (device 1, channel 0) arrives. Runs for every data line, so it allocates
// nothing and does only a handful of comparisons.
#include <cmath>
#include <cstring>

#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "charts/data_line.h"
#include "charts/line_fields.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

RawChartState rawChart;

namespace {

constexpr int kRawValueDisplays[4] = {PANEL_RAWVALUE1, PANEL_RAWVALUE2, PANEL_RAWVALUE3,
                                      PANEL_RAWVALUE4};
constexpr int kProcessedValueDisplays[4] = {PANEL_PROCESSEDVALUE1, PANEL_PROCESSEDVALUE2,
                                            PANEL_PROCESSEDVALUE3, PANEL_PROCESSEDVALUE4};

void ShowValues(const int* displays, double* values) {
    for (int i = 0; i < 4; ++i) SetCtrlVal(mainPanel, displays[i], values[i]);
}

// The start of a new sample period: plot what the last one collected.
void PlotSamplePeriod(const char* line) {
    // A trace whose data has not come from the present source draws no point
    // on either chart: a marker or a value from before would read as data.
    for (int i = 0; i < 4; ++i)
        if (rawChart.traceData[i] != TraceData::Arrived) {
            rawChart.rawPlotValues[i] = kNoPoint;
            processing.processedPlotValues[i] = kNoPoint;
        }
    const int repetitions = PlotRepetitions(DataLineDouble(line, 6), xAxisInSeconds);
    for (int n = 0; n < repetitions; ++n) {
        PlotStripChart(mainPanel, PANEL_CHARTRAWDATA, rawChart.rawPlotValues, 4);
        if (processing.processingOn)
            PlotStripChart(mainPanel, PANEL_CHARTPROCESSEDDATA, processing.processedPlotValues, 4);
    }
    ShowValues(kRawValueDisplays, rawChart.rawDisplayValues);
    bool legendChanged = false;
    for (int i = 0; i < 4; ++i) {
        if (rawChart.traceStale[i]) {
            rawChart.rawPlotValues[i] = -1.0;
            // A whole period without a value: the legend says "no data".
            if (rawChart.traceData[i] == TraceData::Waiting) {
                rawChart.traceData[i] = TraceData::None;
                legendChanged = true;
            }
        }
        rawChart.rawDisplayValues[i] = 0.0;
    }
    if (processing.processingOn) {
        if (rawChart.processedRate != streamSampleRate) {
            ResetProcessCharting(0);
            rawChart.processedRate = streamSampleRate;
        }
        ShowValues(kProcessedValueDisplays, processing.processedDisplayValues);
        for (int i = 0; i < 4; ++i) {
            if (rawChart.traceStale[i]) processing.processedPlotValues[i] = -5.0;
            processing.processedDisplayValues[i] = 0.0;
        }
    }
    for (int i = 0; i < 4; ++i) rawChart.traceStale[i] = 1;
    if (legendChanged) ShowChartTraces(mainPanel);
}

// A value of the present sample period: store it in every trace it feeds.
void CollectValue(const DataLine& f) {
    const double v = DataLineDouble(f.text, f.valuePos);
    double s;
    if (f.device == 1 && (f.channel == 4 || f.channel == 6))
        s = v * kTemperatureBarPerDegree;  // the Kelvara's temperatures share the pressure axis
    else s = v / PressureRangeScale(pressureRange, 1.0);
    for (int i = 0; i < 4; ++i) {
        const TraceSelection& selected = rawChart.traceSelection[i];
        if (selected.device != f.device || selected.channel != f.channel) continue;
        rawChart.traceStale[i] = 0;
        if (rawChart.traceData[i] != TraceData::Arrived) {
            const bool named = rawChart.traceData[i] == TraceData::None;
            rawChart.traceData[i] = TraceData::Arrived;
            if (named) ShowChartTraces(mainPanel);  // "no data" leaves the legend
        }
        rawChart.rawPlotValues[i] = s;
        rawChart.rawDisplayValues[i] = v;
        if (processing.processingOn && f.channel == 1) {
            switch (processing.processMode[i]) {
                case 1: PreocessWaterDepth(v, i); break;
                case 2: PreocessTideLevel(v, i); break;
                case 3: PreocessWaveHeight(v, i); break;
                default: break;
            }
        }
    }
}

}  // namespace

int PlotRepetitions(double rateValue, int inSeconds) {
    if (inSeconds != 1) return 1;
    // Rates beyond 32 give 0 by integer division; comparing before converting
    // also keeps huge or non-finite values out of the integer conversion.
    if (!(std::fabs(rateValue) < 33.0)) return 0;
    const int r = static_cast<int>(rateValue);  // truncates toward zero
    return r != 0 ? 32 / r : 0;
}

void RawDataPlot(const DataLine& f) {
    const char* line = f.text;
    if (f.device == 1) {
        if (f.channel == 0) {
            const int rate = DataLineInt(line, 6);
            SetCtrlVal(mainPanel, PANEL_STREAMSAMPLERATE, rate);
            ChartStateToChange().streamSampleRate = rate;
        } else if (f.channel == 8 || f.channel == 9) {
            char text[11];
            DataLineText(line, 6, f.channel == 8 ? 10 : 8, text);
            SetCtrlVal(mainPanel, f.channel == 8 ? PANEL_DATEDISPLAY : PANEL_TIMEDISPLAY, text);
            if (f.channel == 9 && rawChart.timeTagReset) {
                ClearStripChart(mainPanel, PANEL_CHARTRAWDATA);
                ClearStripChart(mainPanel, PANEL_CHARTPROCESSEDDATA);
            }
        }
    }
    ShowPlotHint(1);
    if (!rawPlotOn) return;
    if (f.device == 1 && f.channel == 0) PlotSamplePeriod(line);
    else CollectValue(f);
}

void RawDataPlot(const char* line) {
    if (line == nullptr) return;
    RawDataPlot(ReadDataLine(line, static_cast<int>(std::strlen(line)), DataLineSource::Port));
}

void PlotDataLine(const DataLine& line) {
    // Only the plot source reaches the charts: the port's lines while it is
    // the source, a played file's while the file is.
    const DataLineSource source =
        plotSource == kPlotFromPort ? DataLineSource::Port : DataLineSource::File;
    if (line.source == source) RawDataPlot(line);
}
