// The callbacks the analysis window's resource binds (window_bindings.cpp),
// and the main panel's menu item that opens the window.
#pragma once

#include "ui/callback_declarations.h"

// X(name): bound by app/panel_bindings.cpp with the main panel's names.
#define ANALYSIS_WINDOW_MENU_CALLBACKS(X) X(AnalyseFile)
ANALYSIS_WINDOW_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)

int AnalysisPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
// A table, laid out by hand:
// clang-format off
#define ANALYSIS_WINDOW_CALLBACKS(X)                                                            \
    X(AnalysisOpenFile) X(AnalysisCancel) X(AnalysisExportCsv) X(AnalysisExportNetcdf)          \
    X(AnalysisSetting) X(AnalysisChooseBarometer) X(AnalysisBursts) X(AnalysisTimer)           \
    X(AnalysisSaveReport)
// clang-format on
#define ANALYSIS_CTRL_CALLBACK(name) \
    int name(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
ANALYSIS_WINDOW_CALLBACKS(ANALYSIS_CTRL_CALLBACK)
#undef ANALYSIS_CTRL_CALLBACK

// Registers the window's control names and callbacks with the run-time layer.
void RegisterAnalysisWindowNames();
