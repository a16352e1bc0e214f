// The window's analysis settings: read from its controls, defaulting to the
// processed chart's sensor height and water; a change analyses the file again.
#include <cstdio>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "charts/chart_state.h"
#include "charts/processing.h"
#include "platform/platform.h"

namespace {

double DoubleValue(int panel, int control) {
    double value = 0.0;
    GetCtrlVal(panel, control, &value);
    return value;
}

int IntValue(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

std::string TextValue(int panel, int control) {
    std::string value;
    GetCtrlVal(panel, control, &value);
    return value;
}

std::string Number(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// The window's settings in words, for the exported files' history: what a
// reader needs to make the same numbers again.
std::string SettingsHistory(const analysis::Settings& s) {
    std::string h = "kelvara analysis window: device " + std::to_string(s.sensors[0].device) +
                    ", sensor height " + Number(s.sensors[0].heightAboveBed) + " m, " +
                    (s.freshWater ? "fresh" : "salt") + " water, atmosphere " +
                    (!s.barometerCsv.empty() ? "from " + s.barometerCsv
                     : s.absolutePressure    ? Number(s.atmosphereBar) + " bar"
                                             : "none (gauge)") +
                    ", window " + Number(s.windowSeconds) + " s, smallest response " +
                    Number(s.minResponse) + ", " + (s.fitTail ? "f^-4 tail" : "no tail") +
                    ", clock ahead of UTC " + Number(s.clockAheadOfUtcSeconds) +
                    " s, most filled in " + Number(s.maxFilledPct) + " %";
    return h;
}

}  // namespace

void SetSettingsDefaults(int panel) {
    // The processed chart's sensor height is that of its first trace showing
    // the wave surface (the one mode that uses it), else that of trace 1.
    int trace = 0;
    for (int i = 3; i >= 0; --i)
        if (processing.processMode[i] == 3) trace = i;
    SetCtrlVal(panel, ANALYSIS_SENSORHEIGHT, sensorHeight[trace]);
    SetCtrlVal(panel, ANALYSIS_WATER, processing.freshWater ? 1 : 0);
}

analysis::Settings WindowSettings(int panel) {
    analysis::Settings s;
    s.sensors = {analysis::Sensor{1, DoubleValue(panel, ANALYSIS_SENSORHEIGHT)}};
    s.freshWater = IntValue(panel, ANALYSIS_WATER) != 0;
    const int atmosphere = IntValue(panel, ANALYSIS_ATMOSPHERE);
    s.absolutePressure = atmosphere != ATMOSPHERE_GAUGE;
    s.atmosphereBar = DoubleValue(panel, ANALYSIS_ATMOSPHEREBAR);
    if (atmosphere == ATMOSPHERE_BAROMETER)
        s.barometerCsv = TextValue(panel, ANALYSIS_BAROMETERFILE);
    s.windowSeconds = DoubleValue(panel, ANALYSIS_WINDOWSECONDS);
    s.minResponse = DoubleValue(panel, ANALYSIS_MINRESPONSE);
    s.sensors[0].device = IntValue(panel, ANALYSIS_DEVICE);
    s.clockAheadOfUtcSeconds = 3600.0 * DoubleValue(panel, ANALYSIS_CLOCKAHEAD);
    s.fitTail = IntValue(panel, ANALYSIS_TAIL) != 0;
    s.maxFilledPct = DoubleValue(panel, ANALYSIS_MAXFILLED);
    if (IntValue(panel, ANALYSIS_POSITION) != 0) {
        s.latitude = DoubleValue(panel, ANALYSIS_LATITUDE);
        s.longitude = DoubleValue(panel, ANALYSIS_LONGITUDE);
    }
    s.station = TextValue(panel, ANALYSIS_STATION);
    s.history = SettingsHistory(s);
    return s;
}

void UpdateWindowDimming() {
    const AnalysisWindowState& w = analysisWindow;
    if (w.panel == 0) return;
    const bool running = w.job != AnalysisJob::None;
    // Export what the table shows: nothing while an analysis runs (its
    // result is not there yet) or when it found no bursts.
    const bool exportable =
        w.hasResult && !w.result.sensors.empty() && !w.result.sensors[0].bursts.empty();
    SetCtrlAttribute(w.panel, ANALYSIS_CANCEL, ATTR_DIMMED, running ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_EXPORTCSV, ATTR_DIMMED, exportable ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_EXPORTNETCDF, ATTR_DIMMED, exportable ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_SAVEREPORT, ATTR_DIMMED, exportable ? 0 : 1);
    const int atmosphere = IntValue(w.panel, ANALYSIS_ATMOSPHERE);
    SetCtrlAttribute(w.panel, ANALYSIS_ATMOSPHEREBAR, ATTR_DIMMED,
                     atmosphere == ATMOSPHERE_CONSTANT ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_BAROMETERFILE, ATTR_DIMMED,
                     atmosphere == ATMOSPHERE_BAROMETER ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_CHOOSEBAROMETER, ATTR_DIMMED,
                     atmosphere == ATMOSPHERE_BAROMETER ? 0 : 1);
    const int positioned = IntValue(w.panel, ANALYSIS_POSITION);
    SetCtrlAttribute(w.panel, ANALYSIS_LATITUDE, ATTR_DIMMED, positioned ? 0 : 1);
    SetCtrlAttribute(w.panel, ANALYSIS_LONGITUDE, ATTR_DIMMED, positioned ? 0 : 1);
}

// Every setting: the file is analysed again with the new settings.
int AnalysisSetting(int /*panel*/, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    UpdateWindowDimming();
    StartAnalysis();
    return 0;
}

int AnalysisChooseBarometer(int panel, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    char path[1024] = "";
    if (FileSelectPopup("", "*.csv", "*.csv;*.*", "Barometer File (time,pressure)", VAL_LOAD_BUTTON,
                        0, 0, 1, 0, path, sizeof path) != VAL_EXISTING_FILE_SELECTED)
        return 0;
    SetCtrlVal(panel, ANALYSIS_BAROMETERFILE, path);
    StartAnalysis();
    return 0;
}
