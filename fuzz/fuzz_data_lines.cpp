// Data lines into RawDataPlot with the raw chart and the processing on. The
// first six bytes choose the set-up (each trace's raw selection and processing
// mode, the x axis, fresh or salt water); the rest is split at line feeds and
// every piece is handed over as one line, as the port and playback do.
//
// The program is started once per process (loading the panel costs far more
// than a run); each run sets the charts up from scratch and stops them again.
#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "fuzz/fuzz_session.h"

namespace {

constexpr int kRawTraces[4] = {PANEL_RAWTRACE1, PANEL_RAWTRACE2, PANEL_RAWTRACE3, PANEL_RAWTRACE4};
constexpr int kProcessedTraces[4] = {PANEL_PROCESSEDTRACE1, PANEL_PROCESSEDTRACE2,
                                     PANEL_PROCESSEDTRACE3, PANEL_PROCESSEDTRACE4};
constexpr size_t kSetupBytes = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSetupBytes) return -1;  // not worth keeping in the corpus
    static const int panel = fuzz::StartProgram();
    ResetChartState();
    ChartStateToChange().plotSource = 1;  // lines come from a file: the port does not plot
    for (int t = 0; t < 4; ++t) {
        // Item values the ring does not hold are refused, as a click would be.
        headless::CommitValue(panel, kRawTraces[t], data[t] % 20);
        headless::CommitValue(panel, kProcessedTraces[t], (data[t] >> 5) % 4);
    }
    headless::CommitValue(panel, PANEL_RAWPLOTXASIS, data[4] % 6);
    headless::CommitValue(panel, PANEL_FRESHSALTWATER, data[4] >> 7);
    headless::CommitValue(panel, PANEL_RAWSTARTSTOP, 1);
    if (data[5] & 1) headless::CommitValue(panel, PANEL_PROCESSEDSTARTSTOP, 1);
    rawChart.timeTagReset = (data[5] >> 1) & 1;

    std::string line;
    for (size_t i = kSetupBytes; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            RawDataPlot(line.c_str());
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    headless::CommitValue(panel, PANEL_RAWSTARTSTOP, 0);
    headless::CommitValue(panel, PANEL_PROCESSEDSTARTSTOP, 0);
    ClearStripChart(panel, PANEL_CHARTRAWDATA);
    ClearStripChart(panel, PANEL_CHARTPROCESSEDDATA);
    headless::ClearPopups();
    return 0;
}
