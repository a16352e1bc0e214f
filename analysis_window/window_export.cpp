// Export of the window's result: the library's CSV and NetCDF writers, to a
// path chosen with the file popup.
#include <cctype>
#include <string>

#include "analysis/export_csv.h"
#include "analysis/export_netcdf.h"
#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "platform/platform.h"

namespace {

void Export(bool netcdf) {
    AnalysisWindowState& w = analysisWindow;
    // Nothing to export: no bursts, or none yet (an analysis that runs has
    // put the last result away).
    if (!w.hasResult || w.result.sensors.empty() || w.result.sensors[0].bursts.empty()) return;
    char path[1024] = "";
    const int chosen =
        FileSelectPopup("", netcdf ? "*.nc" : "*.csv", netcdf ? "*.nc;*.*" : "*.csv;*.*",
                        netcdf ? "Export Bursts As NetCDF" : "Export Bursts As CSV",
                        VAL_SAVE_BUTTON, 0, 0, 1, 1, path, sizeof path);
    if (chosen == VAL_NO_FILE_SELECTED || !path[0]) return;
    const std::string file = path;
    if (chosen == VAL_EXISTING_FILE_SELECTED &&
        !ConfirmPopup("EXPORT ANALYSIS", ("Replace the existing file?\n" + file).c_str()))
        return;
    std::string error;
    const bool written = netcdf ? analysis::WriteNetcdfFile(w.result, 0, file, &error)
                                : analysis::WriteCsvFile(w.result, 0, file, &error);
    if (!written) {
        if (error.find(file) == std::string::npos) error += "\n" + file;
        if (!error.empty())
            error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
        MessagePopup("EXPORT ANALYSIS", error.c_str());
        return;
    }
    SetCtrlVal(w.panel, ANALYSIS_STATUS, std::string(netcdf ? "NetCDF" : "CSV") + " written");
}

}  // namespace

int AnalysisExportCsv(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) Export(false);
    return 0;
}

int AnalysisExportNetcdf(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) Export(true);
    return 0;
}
