// What the window shows of a result: the bursts as a table, heights, periods
// and the tide over time, a burst's spectrum and surface.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "platform/platform.h"

namespace {

// Every plotted series keeps one entry per burst so that it shares the time vector; a burst that
// lacks a value gets this entry instead of being left out.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // a break in a plotted line
constexpr int kBlue = 0x0050C8, kRed = 0xD02020, kGreen = 0x008000;

// Only the first sensor's bursts are used. When there is no result or it has no sensors, this
// returns an empty static vector, so callers can check an index against its size without testing
// hasResult first.
const std::vector<analysis::BurstResult>& Bursts() {
    static const std::vector<analysis::BurstResult> none;
    const AnalysisWindowState& w = analysisWindow;
    return w.hasResult && !w.result.sensors.empty() ? w.result.sensors[0].bursts : none;
}

// Returns an empty cell when the value is unknown, NaN or infinite; otherwise it gives fixed-point
// text, e.g. Number(true, 1.23456, 3) gives "1.235".
std::string Number(bool known, double value, int digits) {
    if (!known || !std::isfinite(value)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The time is floored to whole seconds and formatted as UTC, so 90.7 gives 1970-01-01 00:01:30.
std::string UtcText(double seconds) {
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Bit i of flags selects FlagNames()[i], and the names are joined by single spaces. Flags 0b101
// give names[0] and names[2]; bits at or beyond the number of names are ignored.
std::string FlagText(unsigned flags) {
    std::string text;
    const std::vector<std::string>& names = analysis::FlagNames();
    for (size_t bit = 0; bit < names.size(); ++bit)
        if (flags & (1u << bit)) text += (text.empty() ? "" : " ") + names[bit];
    return text;
}

// The row of a burst: the columns of the exported CSV, in its order.
std::vector<std::string> Row(const analysis::BurstResult& b) {
    // Tp, Tm01 and Tm02 are shown only when positive. H1/3, Hmax and Tz need at least one counted
    // wave, and tide shares the depth's flag.
    const bool w = b.hasWaves, peak = w && b.tp > 0.0, crossings = w && b.waves > 0;
    return {UtcText(b.startTime),
            Number(b.hasDepth, b.depth, 3),
            Number(b.hasDepth, b.tide, 3),
            Number(w, b.hm0, 3),
            Number(peak, b.tp, 2),
            Number(w && b.tm01 > 0, b.tm01, 2),
            Number(w && b.tm02 > 0, b.tm02, 2),
            Number(crossings, b.h13, 3),
            Number(crossings, b.hmax, 3),
            Number(crossings, b.tz, 2),
            FlagText(b.flags),
            Number(true, b.filledPct, 1)};
}

// The point count comes from x, so y must be at least as long.
void Plot(int control, const std::vector<double>& x, const std::vector<double>& y, const char* name,
          int color) {
    PlotXY(analysisWindow.panel, control, x.data(), y.data(), static_cast<int>(x.size()), name,
           color);
}

}  // namespace

// Rebuilds the table and the three time plots from the current result. The spectrum and surface
// graphs are cleared too, because they belonged to a burst of the previous result.
void ShowResult() {
    const int panel = analysisWindow.panel;
    const auto& bursts = Bursts();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(bursts.size());
    std::vector<double> time, hm0, h13, tp, tm02, tide;
    for (const analysis::BurstResult& b : bursts) {
        rows.push_back(Row(b));
        const bool w = b.hasWaves, crossings = w && b.waves > 0;
        time.push_back(b.startTime);
        hm0.push_back(w ? b.hm0 : kNone);
        h13.push_back(crossings ? b.h13 : kNone);
        tp.push_back(w && b.tp > 0 ? b.tp : kNone);
        tm02.push_back(w && b.tm02 > 0 ? b.tm02 : kNone);
        tide.push_back(b.hasDepth ? b.tide : kNone);
    }
    SetTableRows(panel, ANALYSIS_BURSTS, rows);
    for (int graph :
         {ANALYSIS_HEIGHTS, ANALYSIS_PERIODS, ANALYSIS_TIDE, ANALYSIS_SPECTRUM, ANALYSIS_SURFACE})
        ClearGraph(panel, graph);
    if (!bursts.empty()) {
        Plot(ANALYSIS_HEIGHTS, time, hm0, "Hm0", kBlue);
        Plot(ANALYSIS_HEIGHTS, time, h13, "H1/3", kRed);
        Plot(ANALYSIS_PERIODS, time, tp, "Tp", kBlue);
        Plot(ANALYSIS_PERIODS, time, tm02, "Tm02", kRed);
        Plot(ANALYSIS_TIDE, time, tide, "tide", kGreen);
    }
    // Each message ends in a newline. The fault-free text appears only with a result and no
    // messages; without a result, the box shows whatever messages the result holds.
    std::string messages;
    for (const std::string& m : analysisWindow.result.messages) messages += m + "\n";
    ResetTextBox(panel, ANALYSIS_MESSAGES,
                 analysisWindow.hasResult && messages.empty()
                     ? "The file was analysed without a fault."
                     : messages.c_str());
}

// Both graphs are cleared before the index check, so an invalid row leaves them empty. Points pair
// band centres and spectrum values by index up to the shorter list, and negative values are
// skipped.
void ShowBurstSpectrum(long burst) {
    const int panel = analysisWindow.panel;
    ClearGraph(panel, ANALYSIS_SPECTRUM);
    ClearGraph(panel, ANALYSIS_SURFACE);
    const auto& bursts = Bursts();
    if (burst < 0 || burst >= long(bursts.size())) return;
    const analysis::BurstResult& b = bursts[size_t(burst)];
    const std::vector<double>& centres = analysisWindow.result.bandCentres;
    std::vector<double> x, y;
    for (size_t j = 0; j < centres.size() && j < b.spectrum.size(); ++j) {
        if (b.spectrum[j] < 0.0f) continue;  // above the burst's Nyquist frequency
        x.push_back(centres[j]);
        y.push_back(b.spectrum[j]);
    }
    if (!x.empty()) Plot(ANALYSIS_SPECTRUM, x, y, "surface spectrum", kBlue);
}

// x is the time from the burst's start, i / rate: at rate 4, sample 10 lies at 2.5 s. A rate of
// zero, a negative rate or NaN fails !(rate > 0) and leaves the graph cleared.
void ShowSurface(const analysis::BurstResult& burst) {
    const int panel = analysisWindow.panel;
    ClearGraph(panel, ANALYSIS_SURFACE);
    if (burst.surface.empty() || !(burst.rate > 0)) return;
    std::vector<double> x(burst.surface.size()), y(burst.surface.size());
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i) / burst.rate;
        y[i] = burst.surface[i];
    }
    Plot(ANALYSIS_SURFACE, x, y, "surface elevation", kBlue);
}

// Acts only on a commit. The selected row picks the spectrum; a burst with waves is handed to
// StartSurface, and otherwise the status is set, numbered from 1 (row 0 gives "Burst 1: no
// waves").
int AnalysisBursts(int /*panel*/, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int row = -1;
    GetCtrlVal(analysisWindow.panel, control, &row);
    ShowBurstSpectrum(row);
    const auto& bursts = Bursts();
    // The bounds are checked again because ShowBurstSpectrum reports nothing back.
    if (row < 0 || row >= long(bursts.size())) return 0;
    if (bursts[size_t(row)].hasWaves) StartSurface(row);
    else
        SetCtrlVal(analysisWindow.panel, ANALYSIS_STATUS,
                   "Burst " + std::to_string(row + 1) + ": no waves");
    return 0;
}
