// The analysis window's state: the file being read, the job the window's
// timer feeds a chunk at a time, and the result shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"

enum class AnalysisJob {
    None,
    Analysis,  // the whole file, for the table and the plots
    Surface,   // the file again up to one burst, for that burst's surface
};

struct AnalysisWindowState {
    int panel = 0;     // 0 while the window is not open
    std::string path;  // the analysed file

    // ---- the job the timer feeds ----
    AnalysisJob job = AnalysisJob::None;
    int file = 0;  // layer file handle while a job reads
    long fileSize = 0, fileRead = 0;
    std::unique_ptr<analysis::Analyzer> analyzer;
    std::vector<char> chunk;
    long surfaceBurst = -1;  // the burst the surface job is after

    // ---- what is shown ----
    bool hasResult = false;
    analysis::Result result;  // the bursts of the window's one sensor
};
extern AnalysisWindowState analysisWindow;
