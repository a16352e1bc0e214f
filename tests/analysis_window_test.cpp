// The analysis window on the headless face: a simulator-written file of a
// known sea analysed a chunk per timer tick, shown as the library's own
// results, cancelled, exported, and refused with a popup when it is bad;
// the main panel working all along.
#include "analysis_window/analysis_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/export_csv.h"
#include "analysis_window/window_callbacks.h"
#include "analysis_window/window_ids.h"
#include "app/startup.h"
#include "charts/processing.h"
#include "platform/model/table_graph.h"
#include "platform/resource.h"
#include "tests/analysis_support.h"
#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace {

constexpr double kTick = 0.02;  // the window timer's interval

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    AnalysisWindowTest() {
        const auto uir =
            std::filesystem::path(KELVARA_UIR_PATH).parent_path() / "AnalysisWindow.uir";
        OverrideResourceFile("AnalysisWindow.uir", uir.string().c_str());
    }

    // A flash-card file of a known sea: continuous sampling, `bursts` windows
    // of 1,024 s (the window's default) at `rate` Hz.
    std::string writeSea(int bursts, int rate = 2, double sensorHeight = 0.5,
                         const std::string& name = "sea.CSV") {
        analysis_test::SeaCase c{"window", 10.0, sensorHeight, 8.0, rate, 1024 * rate};
        c.bursts = bursts;
        const analysis_test::SeaFile sea = analysis_test::WriteSea(analysis_test::OptionsFor(c));
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << sea.text;
        return path;
    }
    // The user chooses File > Analyse a file... and `path` in the popup.
    void open(const std::string& path) {
        headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
        ASSERT_EQ(h.menu(MENUBAR_FILE_ANALYSE), 0);
        ASSERT_GT(w(), 0) << LastLoadError();
    }
    // Lets the timer tick until the window's job is done.
    void finish() {
        for (int i = 0; i < 100000 && analysisWindow.job != AnalysisJob::None; ++i)
            h.advance(kTick);
        ASSERT_EQ(analysisWindow.job, AnalysisJob::None);
    }
    int w() const { return AnalysisWindowPanel(); }
    int rows() const {
        int n = -1;
        GetNumTableRows(w(), ANALYSIS_BURSTS, &n);
        return n;
    }
    std::string cell(int row, int column) const {
        std::string text;
        EXPECT_EQ(GetTableCell(w(), ANALYSIS_BURSTS, row, column, &text), 0);
        return text;
    }
    std::vector<double> traceY(int graph, int trace, std::vector<double>* x = nullptr) const {
        std::vector<double> y;
        EXPECT_EQ(GetGraphTrace(w(), graph, trace, x, &y, nullptr), 0)
            << ControlName(graph) << " " << trace;
        return y;
    }
    int traces(int graph) const {
        int n = -1;
        GetNumGraphTraces(w(), graph, &n);
        return n;
    }
    bool dimmed(int control) const {
        int value = 0;
        GetCtrlAttribute(w(), control, ATTR_DIMMED, &value);
        return value != 0;
    }
    double progress() const {
        double value = -1;
        GetCtrlVal(w(), ANALYSIS_PROGRESS, &value);
        return value;
    }
    std::string text(int control) const {
        std::string value;
        GetCtrlVal(w(), control, &value);
        return value;
    }
    // Popups of a title, and whether one names `what`.
    static bool PopupNames(const char* title, const std::string& what) {
        for (const headless::Popup& p : headless::Popups())
            if (p.title == title && p.text.find(what) != std::string::npos) return true;
        return false;
    }

    KelvaraHarness h;
    TempDir dir{"kelvara-analysis-window"};
};

// Compares two numbers as the table writes them, a blank with a blank.
void ExpectCell(const std::string& cell, bool known, double value, int digits, const char* what) {
    if (!known) {
        EXPECT_EQ(cell, "") << what;
        return;
    }
    ASSERT_FALSE(cell.empty()) << what;
    EXPECT_NEAR(std::stod(cell), value, 0.6 * std::pow(10.0, -digits)) << what;
}

TEST_F(AnalysisWindowTest, AFileFillsTheTableAndPlotsWithTheLibrarysResults) {
    const std::string path = writeSea(4);
    open(path);
    finish();
    const analysis::Result want = analysis::AnalyzeFile(path, WindowSettings(w()));
    ASSERT_EQ(want.sensors.size(), 1u);
    const auto& bursts = want.sensors[0].bursts;
    ASSERT_EQ(bursts.size(), 4u);
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(text(ANALYSIS_STATUS), "Done: 4 bursts");
    EXPECT_EQ(progress(), 100.0);
    for (int i = 0; i < 4; ++i) {
        const analysis::BurstResult& b = bursts[size_t(i)];
        EXPECT_EQ(cell(i, 0).substr(0, 10), "2026-03-05");
        ExpectCell(cell(i, 1), true, b.depth, 3, "depth");
        ExpectCell(cell(i, 2), true, b.tide, 3, "tide");
        ExpectCell(cell(i, 3), b.hasWaves, b.hm0, 3, "Hm0");
        ExpectCell(cell(i, 4), b.hasWaves, b.tp, 2, "Tp");
        ExpectCell(cell(i, 6), b.hasWaves, b.tm02, 2, "Tm02");
        ExpectCell(cell(i, 7), b.hasWaves, b.h13, 3, "H1/3");
        ExpectCell(cell(i, 8), b.hasWaves, b.hmax, 3, "Hmax");
        ExpectCell(cell(i, 9), b.hasWaves, b.tz, 2, "Tz");
    }
    // The plots over time: Hm0 and H1/3, Tp and Tm02, the tide, at each burst's start.
    ASSERT_EQ(traces(ANALYSIS_HEIGHTS), 2);
    ASSERT_EQ(traces(ANALYSIS_PERIODS), 2);
    ASSERT_EQ(traces(ANALYSIS_TIDE), 1);
    std::vector<double> x;
    const std::vector<double> hm0 = traceY(ANALYSIS_HEIGHTS, 0, &x),
                              h13 = traceY(ANALYSIS_HEIGHTS, 1);
    const std::vector<double> tp = traceY(ANALYSIS_PERIODS, 0), tm02 = traceY(ANALYSIS_PERIODS, 1);
    const std::vector<double> tide = traceY(ANALYSIS_TIDE, 0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(x[i], bursts[i].startTime);
        EXPECT_EQ(hm0[i], bursts[i].hm0);
        EXPECT_EQ(h13[i], bursts[i].h13);
        EXPECT_EQ(tp[i], bursts[i].tp);
        EXPECT_EQ(tm02[i], bursts[i].tm02);
        EXPECT_EQ(tide[i], bursts[i].tide);
    }

    // A row the table does not hold is refused.
    EXPECT_LT(headless::CommitValue(w(), ANALYSIS_BURSTS, 4), 0);
    EXPECT_LT(headless::CommitValue(w(), ANALYSIS_BURSTS, -2), 0);
    // A burst chosen: its spectrum at once, its surface once the file is read
    // again up to that burst, as the library reconstructs it.
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_BURSTS, 2), 0);
    ASSERT_EQ(traces(ANALYSIS_SPECTRUM), 1);
    const std::vector<double> spectrum = traceY(ANALYSIS_SPECTRUM, 0, &x);
    ASSERT_FALSE(spectrum.empty());
    for (size_t j = 0; j < spectrum.size(); ++j) {
        EXPECT_EQ(x[j], want.bandCentres[j]);
        EXPECT_EQ(spectrum[j], double(bursts[2].spectrum[j]));
    }
    EXPECT_EQ(traces(ANALYSIS_SURFACE), 0);
    finish();
    analysis::Settings keep = WindowSettings(w());
    keep.surfaceBurst = 2;
    const analysis::Result again = analysis::AnalyzeFile(path, keep);
    const std::vector<float>& surface = again.sensors[0].bursts[2].surface;
    ASSERT_EQ(surface.size(), 2048u);
    const std::vector<double> shown = traceY(ANALYSIS_SURFACE, 0, &x);
    ASSERT_EQ(shown.size(), surface.size());
    for (size_t i = 0; i < shown.size(); i += 97) {
        EXPECT_EQ(shown[i], double(surface[i]));
        EXPECT_DOUBLE_EQ(x[i], double(i) / 2.0);
    }
    // The surface is what the burst's statistics were counted from.
    double sum = 0, squares = 0;
    for (float v : surface) sum += v, squares += double(v) * v;
    EXPECT_GT(std::sqrt(squares / 2048 - (sum / 2048) * (sum / 2048)), 0.1);
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
}

TEST_F(AnalysisWindowTest, ABurstsSurfaceStopsReadingOnceThatBurstIsDone) {
    // 4 bursts at 8 Hz: some 1.7 MB.
    const std::string path = writeSea(4, 8, 2.0);
    open(path);
    finish();
    ASSERT_EQ(rows(), 4);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_BURSTS, 0), 0);
    finish();
    EXPECT_EQ(traces(ANALYSIS_SURFACE), 1);
    EXPECT_LT(analysisWindow.fileRead, analysisWindow.fileSize / 2)
        << "the first burst needs the file's start only";
}

TEST_F(AnalysisWindowTest, ProgressAdvancesByTicksCancelStopsAndTheMainPanelKeepsWorking) {
    const std::string path = writeSea(14, 8, 2.0);  // four hours at 8 Hz, some 6 MB
    const long size = long(std::filesystem::file_size(path));
    ASSERT_GT(size, 5L * kAnalysisChunksPerTick * kAnalysisChunkBytes);
    // The main panel streams: raw plotting of the port's data lines.
    h.openPort();
    ASSERT_EQ(h.commit(PANEL_RAWPLOTXASIS, 0), 0);
    ASSERT_EQ(h.commit(PANEL_RAWSTARTSTOP, 1), 0);

    open(path);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::Analysis);
    EXPECT_FALSE(dimmed(ANALYSIS_CANCEL));
    EXPECT_TRUE(dimmed(ANALYSIS_EXPORTCSV));
    EXPECT_TRUE(dimmed(ANALYSIS_EXPORTNETCDF));
    EXPECT_EQ(rows(), 0);
    h.advance(kTick);
    // One tick reads a bounded share of the file, no more.
    EXPECT_EQ(analysisWindow.fileRead, long(kAnalysisChunksPerTick) * kAnalysisChunkBytes);
    const double first = progress();
    EXPECT_GT(first, 0.0);
    EXPECT_LT(first, 100.0);

    // Meanwhile the data stream plots and the main panel's controls answer.
    const size_t before = headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size();
    for (int i = 0; i < 3; ++i) {
        h.send("D1,C1,+1.00234\rD1,C0,4\r");
        h.advance(kTick);
    }
    EXPECT_GE(headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size(), before + 3);
    EXPECT_EQ(h.commit(PANEL_PROCESSEDSTARTSTOP, 1), 0);
    EXPECT_EQ(processing.processingOn, 1);
    EXPECT_EQ(h.commit(PANEL_FRESHSALTWATER, 1), 0);
    EXPECT_EQ(processing.freshWater, 1);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::Analysis);
    const double later = progress();
    EXPECT_GT(later, first);
    EXPECT_LT(later, 100.0);
    // Export is refused while the result is being made, also when its
    // callback is reached some other way (no file popup opens).
    EXPECT_LT(headless::Commit(w(), ANALYSIS_EXPORTCSV), 0);
    const size_t popups = headless::Popups().size();
    AnalysisExportCsv(w(), ANALYSIS_EXPORTCSV, EVENT_COMMIT, nullptr, 0, 0);
    AnalysisExportNetcdf(w(), ANALYSIS_EXPORTNETCDF, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(headless::Popups().size(), popups);

    // Cancel: the reading stops, what was read is shown.
    ASSERT_EQ(headless::Commit(w(), ANALYSIS_CANCEL), 0);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::None);
    const long read = analysisWindow.fileRead;
    EXPECT_LT(read, size);
    EXPECT_EQ(text(ANALYSIS_STATUS).rfind("Cancelled: ", 0), 0u) << text(ANALYSIS_STATUS);
    EXPECT_GT(rows(), 0);
    EXPECT_LT(rows(), 14);
    EXPECT_NE(text(ANALYSIS_MESSAGES).find("cancelled"), std::string::npos);
    EXPECT_TRUE(dimmed(ANALYSIS_CANCEL));
    EXPECT_FALSE(dimmed(ANALYSIS_EXPORTCSV));
    h.advance(1.0);
    EXPECT_EQ(analysisWindow.fileRead, read);
    EXPECT_EQ(progress(), later);
}

TEST_F(AnalysisWindowTest, MidAnalysisASettingRestartsItAndTheCloseBoxStopsIt) {
    const std::string path = writeSea(12, 8, 2.0);  // some 5 MB
    open(path);
    h.advance(3 * kTick);
    ASSERT_EQ(analysisWindow.fileRead, 3L * kAnalysisChunksPerTick * kAnalysisChunkBytes);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_WATER, 1), 0);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::Analysis);
    EXPECT_EQ(analysisWindow.fileRead, 0);
    h.advance(kTick);
    const int file = analysisWindow.file;
    ASSERT_GT(file, 0);
    ASSERT_EQ(headless::ClosePanel(w()), 0);
    EXPECT_EQ(w(), 0);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::None);
    char byte;
    EXPECT_LT(CVI_ReadFile(file, &byte, 1), 0) << "the file is closed with the window";
    h.advance(1.0);  // no tick of a window that is gone
    // Opened again, it starts afresh.
    open(path);
    finish();
    EXPECT_EQ(rows(), 12);
    // The program's end closes it with the main panel: no window outlives it.
    const int window = w();
    StartAnalysis();
    TearDownMainPanel(h.panel());
    EXPECT_EQ(GetPanelMenuBar(window), -1);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::None);
}

TEST_F(AnalysisWindowTest, TheSettingsDefaultToTheProcessedChartsAndAChangeAnalysesAgain) {
    const std::string path = writeSea(2);
    // Trace 1's sensor 7 m above the bed (its entry is open in wave-surface
    // mode only); trace 3 shows the wave surface with its sensor 2.5 m above
    // the bed; fresh water.
    ASSERT_EQ(h.commit(PANEL_PROCESSEDTRACE1, 3), 0);
    ASSERT_EQ(h.commit(PANEL_TRACE1SENSORDEPTH, 7.0), 0);
    ASSERT_EQ(h.commit(PANEL_PROCESSEDTRACE1, 1), 0);
    ASSERT_EQ(h.commit(PANEL_PROCESSEDTRACE3, 3), 0);
    ASSERT_EQ(h.commit(PANEL_TRACE3SENSORDEPTH, 2.5), 0);
    ASSERT_EQ(h.commit(PANEL_FRESHSALTWATER, 1), 0);
    open(path);
    double height = 0;
    int water = -1;
    GetCtrlVal(w(), ANALYSIS_SENSORHEIGHT, &height);
    GetCtrlVal(w(), ANALYSIS_WATER, &water);
    EXPECT_EQ(height, 2.5);
    EXPECT_EQ(water, 1);
    finish();
    EXPECT_EQ(analysisWindow.result.settings.sensors.at(0).heightAboveBed, 2.5);
    EXPECT_TRUE(analysisWindow.result.settings.freshWater);

    // No trace on the wave surface: trace 1's height.
    headless::ClosePanel(w());
    EXPECT_EQ(w(), 0);
    ASSERT_EQ(h.commit(PANEL_PROCESSEDTRACE3, 0), 0);
    open(path);
    GetCtrlVal(w(), ANALYSIS_SENSORHEIGHT, &height);
    EXPECT_EQ(height, 7.0);
    finish();

    // Each setting analyses the file again with it.
    const std::string depthBefore = cell(0, 1);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_SENSORHEIGHT, 1.0), 0);
    EXPECT_EQ(analysisWindow.job, AnalysisJob::Analysis);
    finish();
    EXPECT_NEAR(std::stod(cell(0, 1)), std::stod(depthBefore) - 6.0, 0.0015);
    EXPECT_TRUE(dimmed(ANALYSIS_ATMOSPHEREBAR));
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_ATMOSPHERE, int(ATMOSPHERE_CONSTANT)), 0);
    EXPECT_FALSE(dimmed(ANALYSIS_ATMOSPHEREBAR));
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_ATMOSPHEREBAR, 0.9), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_WINDOWSECONDS, 256.0), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_MINRESPONSE, 0.2), 0);
    finish();
    const analysis::Settings& s = analysisWindow.result.settings;
    EXPECT_TRUE(s.absolutePressure);
    EXPECT_EQ(s.atmosphereBar, 0.9);
    EXPECT_EQ(s.windowSeconds, 256.0);
    EXPECT_EQ(s.minResponse, 0.2);
    EXPECT_EQ(rows(), 8);  // 2 x 1,024 s in windows of 256 s
}

// The station, the limit of filled samples, the device, the clock and the
// tail: each field reaches the analysis as the shell's options do, and the
// settings in words are the exported files' history.
TEST_F(AnalysisWindowTest, TheStationAndQualityFieldsReachTheAnalysis) {
    const std::string path = writeSea(2);
    open(path);
    finish();
    EXPECT_TRUE(std::isnan(analysisWindow.result.settings.latitude))
        << "no position until one is given";
    EXPECT_TRUE(dimmed(ANALYSIS_LATITUDE));
    EXPECT_TRUE(dimmed(ANALYSIS_LONGITUDE));
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_POSITION, 1), 0);
    EXPECT_FALSE(dimmed(ANALYSIS_LATITUDE));
    EXPECT_FALSE(dimmed(ANALYSIS_LONGITUDE));
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_LATITUDE, 54.25), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_LONGITUDE, -3.5), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_STATION, "Walney pier"), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_MAXFILLED, 25.0), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_CLOCKAHEAD, 1.0), 0);
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_TAIL, 0), 0);
    finish();
    const analysis::Settings& s = analysisWindow.result.settings;
    EXPECT_EQ(s.latitude, 54.25);
    EXPECT_EQ(s.longitude, -3.5);
    EXPECT_EQ(s.station, "Walney pier");
    EXPECT_EQ(s.maxFilledPct, 25.0);
    EXPECT_EQ(s.clockAheadOfUtcSeconds, 3600.0);
    EXPECT_FALSE(s.fitTail);
    EXPECT_NE(s.history.find("most filled in 25 %"), std::string::npos) << s.history;
    EXPECT_NE(s.history.find("no tail"), std::string::npos) << s.history;
    EXPECT_EQ(cell(0, 0).substr(11, 5), "06:04") << "the clock an hour ahead of UTC";
    EXPECT_EQ(cell(0, 11), "0.0");  // nothing filled in
    // Device 2: the file holds no pressure of it, and the window says so.
    ASSERT_EQ(headless::CommitValue(w(), ANALYSIS_DEVICE, 2), 0);
    finish();
    EXPECT_EQ(analysisWindow.result.settings.sensors[0].device, 2);
    EXPECT_NE(text(ANALYSIS_MESSAGES).find("no pressure lines of device 2"), std::string::npos)
        << text(ANALYSIS_MESSAGES);
}

TEST_F(AnalysisWindowTest, ExportWritesTheLibrarysFilesAndAFailureNamesTheFile) {
    const std::string path = writeSea(3);
    open(path);
    finish();
    const std::string csv = dir.file("waves.csv"), nc = dir.file("waves.nc");
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, csv);
    ASSERT_EQ(headless::Commit(w(), ANALYSIS_EXPORTCSV), 0);
    std::ostringstream want;
    analysis::WriteCsv(analysis::AnalyzeFile(path, WindowSettings(w())), 0, want);
    EXPECT_EQ(ReadFile(csv), want.str());
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, nc);
    ASSERT_EQ(headless::Commit(w(), ANALYSIS_EXPORTNETCDF), 0);
    EXPECT_EQ(ReadFile(nc).substr(1, 3), "HDF");  // netCDF-4
    // An existing file is replaced only when the user says so.
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, csv);
    headless::AnswerConfirm(0);
    std::ofstream(csv, std::ios::binary) << "keep";
    ASSERT_EQ(headless::Commit(w(), ANALYSIS_EXPORTCSV), 0);
    EXPECT_EQ(ReadFile(csv), "keep");

    const std::string nowhere = dir.file("no-such-folder/waves.csv");
    for (int control : {ANALYSIS_EXPORTCSV, ANALYSIS_EXPORTNETCDF}) {
        headless::ClearPopups();
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, nowhere);
        ASSERT_EQ(headless::Commit(w(), control), 0);
        EXPECT_TRUE(PopupNames("EXPORT ANALYSIS", nowhere)) << ControlName(control);
    }
}

TEST_F(AnalysisWindowTest, ABadFileGivesAPopupNamingItAndNothingBreaks) {
    const std::string missing = dir.file("gone.CSV");
    open(missing);
    EXPECT_TRUE(PopupNames("ANALYSE FILE", missing));
    EXPECT_EQ(analysisWindow.job, AnalysisJob::None);
    EXPECT_EQ(rows(), 0);

    const std::string noise = dir.file("noise.CSV");
    std::ofstream(noise, std::ios::binary) << "not a data file\r\nat all\r\n";
    headless::ClearPopups();
    open(noise);
    finish();
    EXPECT_TRUE(PopupNames("ANALYSE FILE", noise));
    EXPECT_TRUE(PopupNames("ANALYSE FILE", "no pressure lines"));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(dimmed(ANALYSIS_EXPORTCSV));

    // Cut in the middle of a line: the bursts read are shown and flagged.
    const std::string whole = ReadFile(writeSea(2));
    const std::string cut = dir.file("cut.CSV");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * 3 / 4 + 5);
    headless::ClearPopups();
    open(cut);
    finish();
    ASSERT_EQ(rows(), 2);
    EXPECT_NE(cell(1, 10).find("short"), std::string::npos);
    EXPECT_NE(text(ANALYSIS_MESSAGES).find("cut short"), std::string::npos);
    for (const headless::Popup& p : headless::Popups())
        EXPECT_NE(p.kind, headless::Popup::Message) << p.text;
}

TEST(TablesAndGraphs, RefuseWhatTheyCannotHold) {
    KelvaraHarness h;
    const auto uir = std::filesystem::path(KELVARA_UIR_PATH).parent_path() / "AnalysisWindow.uir";
    OverrideResourceFile("AnalysisWindow.uir", uir.string().c_str());
    RegisterAnalysisWindowNames();
    const int p = LoadPanel(0, "AnalysisWindow.uir", ANALYSIS_WINDOW_PANEL);
    ASSERT_GT(p, 0) << LastLoadError();
    // A row longer than the columns; a table's cells on a graph, and back.
    EXPECT_LT(SetTableRows(p, ANALYSIS_BURSTS, {std::vector<std::string>(13, "x")}), 0);
    EXPECT_EQ(SetTableRows(p, ANALYSIS_BURSTS, {{"a", "b"}}), 0);
    std::string cell = "?";
    EXPECT_EQ(GetTableCell(p, ANALYSIS_BURSTS, 0, 10, &cell), 0);
    EXPECT_EQ(cell, "");  // a short row is filled
    EXPECT_LT(GetTableCell(p, ANALYSIS_BURSTS, 1, 0, &cell), 0);
    EXPECT_LT(SetTableRows(p, ANALYSIS_TIDE, {{"a"}}), 0);
    const double x[] = {1, 2}, y[] = {3, 4};
    EXPECT_LT(PlotXY(p, ANALYSIS_BURSTS, x, y, 2, "t", 0), 0);
    for (int i = 0; i < model::kMaxGraphTraces; ++i)
        EXPECT_EQ(PlotXY(p, ANALYSIS_TIDE, x, y, 2, "t", 0), i);
    EXPECT_LT(PlotXY(p, ANALYSIS_TIDE, x, y, 2, "t", 0), 0);
    EXPECT_LT(PlotXY(p, ANALYSIS_TIDE, x, y, -1, "t", 0), 0);
    EXPECT_LT(PlotXY(p, ANALYSIS_TIDE, nullptr, y, 2, "t", 0), 0);
    // The main panel still loads against its own names only.
    EXPECT_LT(LoadPanel(0, "AnalysisWindow.uir", "PANEL"), 0);
    const int again = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
    EXPECT_GT(again, 0) << LastLoadError();
    DiscardPanel(again);
    DiscardPanel(p);
}

}  // namespace
