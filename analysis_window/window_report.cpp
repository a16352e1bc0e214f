// "Save report…": the deployment report (report/report.h) of what the
// window shows, to a PDF chosen with the file popup.
#include <cctype>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "platform/platform.h"
#include "report/report.h"

int AnalysisSaveReport(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    AnalysisWindowState& w = analysisWindow;
    // The report is of the table's bursts: none while an analysis runs (it
    // has put the last result away) or when it found none.
    if (!w.hasResult || w.result.sensors.empty() || w.result.sensors[0].bursts.empty()) return 0;
    char path[1024] = "";
    const int chosen = FileSelectPopup("", "*.pdf", "*.pdf;*.*", "Save Report As PDF",
                                       VAL_SAVE_BUTTON, 0, 0, 1, 1, path, sizeof path);
    if (chosen == VAL_NO_FILE_SELECTED || !path[0]) return 0;
    const std::string file = path;
    if (chosen == VAL_EXISTING_FILE_SELECTED &&
        !ConfirmPopup("SAVE REPORT", ("Replace the existing file?\n" + file).c_str()))
        return 0;
    std::string error;
    SetWaitCursor(1);
    const bool written = report::WriteReport(w.result, {w.path}, file, &error);
    SetWaitCursor(0);
    if (!written) {
        error = "The report could not be written: " + error + "\n" + file;
        MessagePopup("SAVE REPORT", error.c_str());
        return 0;
    }
    SetCtrlVal(w.panel, ANALYSIS_STATUS, std::string("Report written"));
    return 0;
}
