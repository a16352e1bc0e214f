// Opening and closing the analysis window.
#include <cstdio>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_callbacks.h"
#include "analysis_window/window_ids.h"
#include "platform/platform.h"

// The one window state shared by every file of the window; closing the window puts it back to its
// defaults.
AnalysisWindowState analysisWindow;

namespace {

constexpr int kPathSize = 1024;

// Asks for a stored file; "" when none was chosen.
std::string ChooseFile() {
    char path[kPathSize] = "";
    // Only an existing file is accepted; cancelling gives the empty string, which callers treat as
    // no choice.
    if (FileSelectPopup("", "*.CSV", "*.*", "Analyse Data File", VAL_LOAD_BUTTON, 0, 0, 1, 0, path,
                        kPathSize) != VAL_EXISTING_FILE_SELECTED)
        return {};
    return path;
}

// The names are registered before loading so the resource can find its controls and callbacks. On
// failure the user gets a popup and 0 is returned, the value that means no panel. A
// 1080-pixel-high screen gives a panel 972 high, 43 from the top.
int LoadWindow() {
    RegisterAnalysisWindowNames();
    const int panel = LoadPanel(0, "AnalysisWindow.uir", ANALYSIS_WINDOW_PANEL);
    if (panel < 0) {
        MessagePopup("ANALYSE FILE",
                     ("The analysis window cannot be loaded:\n" + LastLoadError()).c_str());
        return 0;
    }
    int screenHeight = 0, screenWidth = 0;
    GetScreenSize(&screenHeight, &screenWidth);
    SetPanelAttribute(panel, ATTR_HEIGHT, static_cast<int>(screenHeight * 0.9));
    SetPanelAttribute(panel, ATTR_WIDTH, static_cast<int>(screenWidth * 0.9));
    SetPanelAttribute(panel, ATTR_TOP, static_cast<int>(screenHeight * 0.04));
    SetPanelAttribute(panel, ATTR_LEFT, static_cast<int>(screenWidth * 0.05));
    SetSettingsDefaults(panel);
    return panel;
}

}  // namespace

int AnalysisWindowPanel() { return analysisWindow.panel; }

void ResetAnalysisWindow() { analysisWindow = AnalysisWindowState{}; }

void AnalyseFileInWindow(const std::string& path) {
    AnalysisWindowState& w = analysisWindow;
    // The panel is loaded once and then reused for every later file until the window is closed.
    if (w.panel == 0) {
        w.panel = LoadWindow();
        if (w.panel == 0) return;
    }
    DisplayPanel(w.panel);
    // The running job is stopped before the path changes, so it never keeps reading the previous
    // file.
    StopJob();
    w.path = path;
    SetCtrlVal(w.panel, ANALYSIS_FILEPATH, path);
    StartAnalysis();
}

// File > Analyse a file... (main panel).
void AnalyseFile(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    const std::string path = ChooseFile();
    if (!path.empty()) AnalyseFileInWindow(path);
}

int AnalysisOpenFile(int /*panel*/, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    const std::string path = ChooseFile();
    if (!path.empty()) AnalyseFileInWindow(path);
    return 0;
}

// Loads the panel and discards it at once, leaving the window's state untouched.
bool AnalysisWindowResourceLoads() {
    RegisterAnalysisWindowNames();
    const int panel = LoadPanel(0, "AnalysisWindow.uir", ANALYSIS_WINDOW_PANEL);
    if (panel < 0) {
        std::fprintf(stderr, "kelvara: cannot load AnalysisWindow.uir: %s\n",
                     LastLoadError().c_str());
        return false;
    }
    DiscardPanel(panel);
    return true;
}

void CloseAnalysisWindow() {
    StopJob();
    if (analysisWindow.panel) DiscardPanel(analysisWindow.panel);
    // Resetting after the discard returns panel to 0, so the next opening loads the panel again.
    ResetAnalysisWindow();
}

// The close box: the job stops and the window goes; the main panel stays.
int AnalysisPanelCB(int /*panel*/, int event, void*, int, int) {
    if (event == EVENT_CLOSE) CloseAnalysisWindow();
    return 0;
}
