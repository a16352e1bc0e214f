// The controls beside the raw-data chart: plot source, start/stop, the data
// type of each trace, the x-axis mode and the time-tag reset. Both charts
// always share the x-axis mode, the x-axis offset and the y-axis gain.
#include "base/help.h"
#include "charts/chart_callbacks.h"
#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

// Indexed by the x-axis ring value, which RawPlotXAsis reads. The three seconds modes use a gain
// of 0.03125 (1/32 s per point), so 320 points span 10 s. For these modes PlotRepetitions plots 32
// / rate points per sample-period line; at rate 4 that is 8 points per line, which keeps the x
// axis in seconds.
const XAxisMode kXAxisModes[kXAxisModeCount] = {
    {100, 1.0, "Samples Number", 0, 0},   // 100 samples
    {1000, 1.0, "Sample Number", 0, 0},   // 1000 samples
    {10000, 1.0, "Sample Number", 0, 0},  // 10000 samples
    {320, 0.03125, "Seconds", 1, 1},      // 10 s at 32 points per second
    {1920, 0.03125, "Seconds", 0, 1},     // 60 s
    {9600, 0.03125, "Seconds", 0, 1},     // 300 s
};

namespace {

// Every x-axis and y-gain setting is applied to both charts through this list, which keeps the two
// charts in step.
constexpr int kCharts[2] = {PANEL_CHARTRAWDATA, PANEL_CHARTPROCESSEDDATA};

void SetChartsXAxisOffsetZero(int panel) {
    for (int chart : kCharts) SetCtrlAttribute(panel, chart, ATTR_XAXIS_OFFSET, 0.0);
}

// RawTrace1 to RawTrace4 all share this handler, with the trace index from 0 to 3. A commit maps
// the ring item to a device and channel. It then restarts the tide and wave processing, returns
// the trace to Waiting, and redraws the legend and the plot hint. A right click opens the
// selection pop-up instead.
int RawTraceCallback(int trace, int panel, int control, int event) {
    if (event == EVENT_COMMIT) {
        int item = 0;
        GetCtrlVal(panel, control, &item);
        // The result is ignored: a negative item leaves the previous selection in place, and the
        // rest of the commit still runs.
        TraceSelectionForItem(item, &rawChart.traceSelection[trace]);
        // Processed trace i takes its pressure from raw trace i.
        ResetProcessCharting(0);
        // A new choice waits for its own data before it may say "no data".
        rawChart.traceData[trace] = TraceData::Waiting;
        ShowChartTraces(panel);
        RefreshPlotHint();
    } else if (event == EVENT_RIGHT_CLICK) {
        RawTraceSelectPopUp();
    }
    return 0;
}

}  // namespace

// Items above 3 select the pressure channel of device item - 2. Item 4 gives device 2 and item 18
// gives device 16. This function sets no upper limit.
bool TraceSelectionForItem(int item, TraceSelection* selection) {
    switch (item) {
        case 0: *selection = {0, 0}; return true;
        case 1: *selection = {1, 1}; return true;
        case 2: *selection = {1, 4}; return true;
        case 3: *selection = {1, 6}; return true;
        default:
            if (item < 0) return false;
            *selection = {item - 2, 1};
            return true;
    }
}

// Returns the range code itself only for 1, 3 and 10, and the caller's fallback otherwise.
// CollectValue passes a fallback of 1 and processing passes 10. A code of 3 divides by 3 on both
// charts. A code of 5 leaves raw values undivided but divides processed values by 10.
double PressureRangeScale(int rangeCode, double otherCodes) {
    if (rangeCode == 1 || rangeCode == 3 || rangeCode == 10) return rangeCode;
    return otherCodes;
}

void SetChartsYAxisGain(int rangeCode) {
    const double gain = PressureRangeScale(rangeCode, 10.0);
    for (int chart : kCharts) SetCtrlAttribute(mainPanel, chart, ATTR_YAXIS_GAIN, gain);
}

// The charts are cleared and the collected values dropped before the source changes, so no point
// from the old source reaches the new plot. Zeroing streamSampleRate keeps processing set-up
// waiting until the new source sends a sample-period line with a rate above 0.
int PlotSourceSelect(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        int source = 0;
        GetCtrlVal(panel, control, &source);
        for (int chart : kCharts) ClearStripChart(panel, chart);
        ForgetPlotValues();
        ResetProcessCharting(0);
        ChartStateToChange().streamSampleRate = 0;
        ChartStateToChange().plotSource = source;
        ShowPlotHint(0);  // until the new source's next line
        for (int display : {PANEL_RAWVALUE1, PANEL_RAWVALUE2, PANEL_RAWVALUE3, PANEL_RAWVALUE4})
            SetCtrlVal(panel, display, 0.0);
        SetCtrlVal(panel, PANEL_STREAMSAMPLERATE, 0);
        SetCtrlVal(panel, PANEL_DATEDISPLAY, "");
        SetCtrlVal(panel, PANEL_TIMEDISPLAY, "");
        ChartStateToChange().pressureRange =
            plotSource == kPlotFromPort ? instrumentPressureRange : filePressureRange;
        SetChartsXAxisOffsetZero(panel);
        // This must follow the pressureRange update above so that the gain matches the range of
        // the chosen source.
        SetChartsYAxisGain(pressureRange);
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_PLOT_SOURCE);
    }
    return 0;
}

// The switch value is read straight into rawPlotOn. On start, the y gain is set again from the
// current pressureRange before the first point is plotted.
int RawStartStop(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panel, control, &ChartStateToChange().rawPlotOn);
        if (rawPlotOn) {
            SetChartsYAxisGain(pressureRange);
            // Values collected before (or none, 0.0 at start) are no point of
            // the plot that starts now: its first period draws what it gets.
            ForgetPlotValues();
        }
        RefreshPlotHint();
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_START_STOP_PLOTING);
    }
    return 0;
}

int RawTrace1(int panel, int control, int event, void*, int, int) {
    return RawTraceCallback(0, panel, control, event);
}
int RawTrace2(int panel, int control, int event, void*, int, int) {
    return RawTraceCallback(1, panel, control, event);
}
int RawTrace3(int panel, int control, int event, void*, int, int) {
    return RawTraceCallback(2, panel, control, event);
}
int RawTrace4(int panel, int control, int event, void*, int, int) {
    return RawTraceCallback(3, panel, control, event);
}

// A mode outside 0 to 5 changes none of the axis settings, but both x offsets are still zeroed.
// PlotSamplePeriod reads xAxisInSeconds to decide how many points each line plots.
int RawPlotXAsis(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        int mode = 0;
        GetCtrlVal(panel, control, &mode);
        if (mode >= 0 && mode < kXAxisModeCount) {
            const XAxisMode& m = kXAxisModes[mode];
            for (int chart : kCharts) {
                SetCtrlAttribute(panel, chart, ATTR_POINTS_PER_SCREEN, m.pointsPerScreen);
                SetCtrlAttribute(panel, chart, ATTR_XAXIS_GAIN, m.gain);
                SetCtrlAttribute(panel, chart, ATTR_XNAME, m.name);
                SetCtrlAttribute(panel, chart, ATTR_XPRECISION, m.labelPrecision);
            }
            ChartStateToChange().xAxisInSeconds = m.inSeconds;
        }
        SetChartsXAxisOffsetZero(panel);
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_X_AXIS);
    }
    return 0;
}

// When this is nonzero, RawDataPlot clears both charts on every device 1 channel 9 (time) line.
int TimeTagResetPlot(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) GetCtrlVal(panel, control, &rawChart.timeTagReset);
    else if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_TIME_TAG_RESET);
    return 0;
}

// The chart itself takes no commits: only a right click does something, and it shows help.
int ChartRawData(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_CHART_RAW_DATA);
    return 0;
}
