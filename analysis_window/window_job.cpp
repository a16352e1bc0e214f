// The window's one job at a time, fed a chunk of the file per timer tick:
// the analysis of the whole file, or the reading up to one burst for its
// surface. Never a thread: each tick is an ordinary callback, so the main
// panel's callbacks (the data stream, the charts, the controls) run between
// two ticks as always.
#include <cstdio>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "platform/platform.h"

namespace {

void SetStatus(const std::string& text) { SetCtrlVal(analysisWindow.panel, ANALYSIS_STATUS, text); }

void ShowProgress() {
    const AnalysisWindowState& w = analysisWindow;
    const double percent = w.fileSize > 0 ? 100.0 * double(w.fileRead) / double(w.fileSize) : 0.0;
    SetCtrlVal(w.panel, ANALYSIS_PROGRESS, percent > 100.0 ? 100.0 : percent);
}

void CloseJobFile() {
    AnalysisWindowState& w = analysisWindow;
    if (w.file > 0) CVI_CloseFile(w.file);
    w.file = 0;
    if (w.panel) SetCtrlAttribute(w.panel, ANALYSIS_TIMER, ATTR_ENABLED, 0);
}

// Opens the window's file for a job; false (with a popup naming the file)
// when it cannot be read.
bool OpenJob(AnalysisJob job, const analysis::Settings& settings) {
    AnalysisWindowState& w = analysisWindow;
    StopJob();
    const int handle = CVI_OpenFile(w.path.c_str(), VAL_READ_ONLY, VAL_OPEN_AS_IS, VAL_BINARY);
    const long size = handle > 0 ? SetFilePtr(handle, 0, SEEK_FROM_END) : -1;
    if (handle <= 0 || size < 0 || SetFilePtr(handle, 0, SEEK_FROM_START) != 0) {
        if (handle > 0) CVI_CloseFile(handle);
        SetStatus("Cannot read the file");
        UpdateWindowDimming();
        MessagePopup("ANALYSE FILE", ("Cannot read the file\n" + w.path).c_str());
        return false;
    }
    w.file = handle;
    w.fileSize = size;
    w.fileRead = 0;
    w.job = job;
    w.analyzer = std::make_unique<analysis::Analyzer>(settings);
    w.chunk.resize(kAnalysisChunkBytes);
    SetCtrlVal(w.panel, ANALYSIS_PROGRESS, 0.0);
    SetCtrlAttribute(w.panel, ANALYSIS_TIMER, ATTR_ENABLED, 1);
    UpdateWindowDimming();
    return true;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The end of a job: the file read through, a read that failed, or Cancel.
void EndJob(bool readFailed, bool cancelled) {
    AnalysisWindowState& w = analysisWindow;
    CloseJobFile();
    ShowProgress();
    const AnalysisJob job = w.job;
    w.job = AnalysisJob::None;
    if (!w.analyzer) return;
    analysis::Result r = w.analyzer->finish();
    w.analyzer.reset();
    if (job == AnalysisJob::Surface) {
        const auto& bursts =
            r.sensors.empty() ? std::vector<analysis::BurstResult>{} : r.sensors[0].bursts;
        if (cancelled) {
            SetStatus("Surface cancelled");
        } else if (w.surfaceBurst >= 0 && w.surfaceBurst < long(bursts.size())) {
            ShowSurface(bursts[size_t(w.surfaceBurst)]);
            SetStatus("Burst " + std::to_string(w.surfaceBurst + 1) + " shown");
            SetCtrlVal(w.panel, ANALYSIS_PROGRESS,
                       100.0);  // done, though the file's end was not needed
        } else {
            SetStatus("The burst's surface could not be read again");
        }
        UpdateWindowDimming();
        return;
    }
    r.cancelled = cancelled;
    if (cancelled)
        r.messages.push_back("the analysis was cancelled; the results cover the file read so far");
    if (readFailed)
        r.messages.push_back("reading " + w.path +
                             " failed; the results cover the file read so far");
    w.result = std::move(r);
    w.hasResult = true;
    ShowResult();
    const size_t bursts = w.result.sensors.empty() ? 0 : w.result.sensors[0].bursts.size();
    SetStatus(std::string(cancelled ? "Cancelled: " : "Done: ") + std::to_string(bursts) +
              " bursts");
    UpdateWindowDimming();
    // Nothing to show is worth a word the user cannot miss.
    if (bursts == 0 && !cancelled)
        MessagePopup("ANALYSE FILE",
                     ("No bursts found in the file\n" + w.path + "\n\n" + Joined(w.result.messages))
                         .c_str());
    else if (readFailed)
        MessagePopup("ANALYSE FILE", ("Reading the file failed\n" + w.path).c_str());
}

}  // namespace

void StopJob() {
    AnalysisWindowState& w = analysisWindow;
    CloseJobFile();
    w.job = AnalysisJob::None;
    w.analyzer.reset();
}

void StartAnalysis() {
    AnalysisWindowState& w = analysisWindow;
    if (w.panel == 0 || w.path.empty()) return;
    w.hasResult = false;
    w.result = analysis::Result{};
    ShowResult();  // empties the table and the plots
    if (OpenJob(AnalysisJob::Analysis, WindowSettings(w.panel))) SetStatus("Analysing...");
}

void StartSurface(long burst) {
    AnalysisWindowState& w = analysisWindow;
    if (!w.hasResult) return;
    analysis::Settings s = w.result.settings;  // the settings of the result shown
    s.surfaceBurst = burst;
    if (!OpenJob(AnalysisJob::Surface, s)) return;
    w.surfaceBurst = burst;
    SetStatus("Reading burst " + std::to_string(burst + 1) + "...");
}

int AnalysisTimer(int /*panel*/, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    AnalysisWindowState& w = analysisWindow;
    if (w.job == AnalysisJob::None || !w.analyzer) {
        CloseJobFile();
        return 0;
    }
    // A bounded share of the file per tick: the rest waits for the next one.
    for (int i = 0; i < kAnalysisChunksPerTick; ++i) {
        if (w.job == AnalysisJob::Surface && long(w.analyzer->burstsDone()) > w.surfaceBurst) {
            EndJob(false, false);  // the burst is done: the rest of the file is not needed
            return 0;
        }
        const int got = CVI_ReadFile(w.file, w.chunk.data(), kAnalysisChunkBytes);
        if (got <= 0) {
            EndJob(got < 0, false);
            return 0;
        }
        w.analyzer->feed(w.chunk.data(), size_t(got));
        w.fileRead += got;
    }
    ShowProgress();
    return 0;
}

int AnalysisCancel(int /*panel*/, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_COMMIT || analysisWindow.job == AnalysisJob::None) return 0;
    EndJob(false, true);
    return 0;
}
