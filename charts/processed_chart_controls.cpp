// The controls beside the processed-data chart. Every setting restarts the
// processing, so that all results on the chart come from one set of settings.
#include "base/help.h"
#include "charts/chart_callbacks.h"
#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

// Index i of these three tables belongs to processed trace i, so ProcessedTraceCallback dims the
// entries of the very trace whose mode changed.
constexpr int kWavePeriodEntries[4] = {PANEL_TRACE1WAVEPERIOD, PANEL_TRACE2WAVEPERIOD,
                                       PANEL_TRACE3WAVEPERIOD, PANEL_TRACE4WAVEPERIOD};
constexpr int kSensorHeightEntries[4] = {PANEL_TRACE1SENSORDEPTH, PANEL_TRACE2SENSORDEPTH,
                                         PANEL_TRACE3SENSORDEPTH, PANEL_TRACE4SENSORDEPTH};
constexpr int kWaveLengthDisplays[4] = {PANEL_WAVELENGTH1, PANEL_WAVELENGTH2, PANEL_WAVELENGTH3,
                                        PANEL_WAVELENGTH4};

// One hint control serves all eight entries, so any entry's commit or focus loss hides it.
void ShowEntryHint(int panel, int visible) {
    SetCtrlAttribute(panel, PANEL_PROCESSHINT, ATTR_VISIBLE, visible);
}

// trace is 0-based here; the public callbacks below pass 0 to 3 for Trace1 to Trace4.
int ProcessedTraceCallback(int trace, int panel, int control, int event) {
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panel, control, &processing.processMode[trace]);
        processing.processedPlotValues[trace] = -5.0;
        ResetProcessCharting(0);
        // Runs after the new mode is stored, so the legend names the new process; a mode outside 1
        // to 3 leaves this processed trace unnamed and hidden.
        ShowChartTraces(panel);
        // Tide level uses the wave period; wave surface also the sensor height
        // and shows its wavelength.
        const int mode = processing.processMode[trace];
        // For example, mode 1 dims all three controls, mode 2 enables only the wave period, and
        // mode 3 enables the period, the sensor height and the wavelength display.
        SetCtrlAttribute(panel, kWavePeriodEntries[trace], ATTR_DIMMED,
                         mode == 2 || mode == 3 ? 0 : 1);
        SetCtrlAttribute(panel, kSensorHeightEntries[trace], ATTR_DIMMED, mode == 3 ? 0 : 1);
        SetCtrlAttribute(panel, kWaveLengthDisplays[trace], ATTR_DIMMED, mode == 3 ? 0 : 1);
    } else if (event == EVENT_RIGHT_CLICK) {
        ProcessPressurePopup();
    }
    return 0;
}

// Wave period and sensor height entries: a key press shows the entry hint,
// leaving the entry hides it, a commit stores the value and restarts.
int EntryCallback(double* setting, HelpTopic help, int panel, int control, int event) {
    // setting points straight into the writable chart state, so a commit overwrites the stored
    // period or height before ResetProcessCharting(0) restarts with it.
    switch (event) {
        case EVENT_COMMIT:
            ShowEntryHint(panel, 0);
            GetCtrlVal(panel, control, setting);
            ResetProcessCharting(0);
            break;
        case EVENT_RIGHT_CLICK: ShowHelp(help); break;
        case EVENT_KEYPRESS: ShowEntryHint(panel, 1); break;
        case EVENT_LOST_FOCUS: ShowEntryHint(panel, 0); break;
        default: break;
    }
    return 0;
}

}  // namespace

int ProcessedStartStop(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panel, control, &processing.processingOn);
        // Only switching on clears both charts and drops old results; switching off still reaches
        // ResetProcessCharting below.
        if (processing.processingOn) {
            ClearStripChart(panel, PANEL_CHARTRAWDATA);
            ClearStripChart(panel, PANEL_CHARTPROCESSEDDATA);
            // The processing waits for the next sample-period line.
            ChartStateToChange().streamSampleRate = 0;
            // No result of an earlier run (or 0.0 at start) as the first point.
            for (double& v : processing.processedPlotValues) v = kNoPoint;
        }
        ResetProcessCharting(0);
    } else if (event == EVENT_RIGHT_CLICK) {
        ProcessPressurePopup();
    }
    return 0;
}

// Each wrapper fixes the 0-based trace index for its control.
int ProcessedTrace1(int panel, int control, int event, void*, int, int) {
    return ProcessedTraceCallback(0, panel, control, event);
}
int ProcessedTrace2(int panel, int control, int event, void*, int, int) {
    return ProcessedTraceCallback(1, panel, control, event);
}
int ProcessedTrace3(int panel, int control, int event, void*, int, int) {
    return ProcessedTraceCallback(2, panel, control, event);
}
int ProcessedTrace4(int panel, int control, int event, void*, int, int) {
    return ProcessedTraceCallback(3, panel, control, event);
}

int FreshSaltWater(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        // The fresh or salt choice goes straight into the processing state;
        // ResetProcessCharting(0) then restarts, so no mixed results stay on the chart.
        GetCtrlVal(panel, control, &processing.freshWater);
        ResetProcessCharting(0);
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_FRESH_OR_SALT);
    }
    return 0;
}

// n is 1-based in the callback names, which match the table in charts/chart_callbacks.h, and n - 1
// indexes the per-trace arrays.
#define KELVARA_TRACE_ENTRIES(n)                                                                  \
    int Trace##n##WavePeriod(int panel, int control, int event, void*, int, int) {                \
        return EntryCallback(&ChartStateToChange().wavePeriod[n - 1], HELP_ENTER_WAVE_PERIOD,     \
                             panel, control, event);                                              \
    }                                                                                             \
    int Trace##n##SensorDepth(int panel, int control, int event, void*, int, int) {               \
        return EntryCallback(&ChartStateToChange().sensorHeight[n - 1], HELP_ENTER_SENSOR_HEIGHT, \
                             panel, control, event);                                              \
    }
// Each expansion defines the wave period and sensor height callbacks of one trace, eight in all.
KELVARA_TRACE_ENTRIES(1)
KELVARA_TRACE_ENTRIES(2)
KELVARA_TRACE_ENTRIES(3)
KELVARA_TRACE_ENTRIES(4)
#undef KELVARA_TRACE_ENTRIES

int ChartProcessedData(int, int, int event, void*, int, int) {
    // Only a right click is handled; every other event on the chart is ignored and returns 0.
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_PROCESS_RAW_DATA);
    return 0;
}
