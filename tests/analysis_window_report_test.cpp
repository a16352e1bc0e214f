// "Save report…" of the analysis window on the headless face: dimmed until
// the window has bursts to report, the PDF of what the table shows, and a
// file that cannot be written named in a popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_callbacks.h"
#include "analysis_window/window_ids.h"
#include "platform/resource.h"
#include "report/report.h"
#include "report/text.h"
#include "tests/analysis_support.h"
#include "tests/harness/harness.h"
#include "tests/pdf_text.h"
#include "tests/temp_dir.h"

namespace {

TEST(AnalysisWindowReport, SaveReportWritesThePdfOfTheTableAndAFailureNamesTheFile) {
    // The window's resource file is taken from the folder of the built main resource, so the
    // loader finds it under its plain name.
    const auto uir = std::filesystem::path(KELVARA_UIR_PATH).parent_path() / "AnalysisWindow.uir";
    OverrideResourceFile("AnalysisWindow.uir", uir.string().c_str());
    KelvaraHarness h;
    TempDir dir("kelvara-window-report");
    // A 10 m sea seen 0.5 m above the bed at 2 Hz, cut into windows of 2048 samples (1024 s each),
    // so three bursts span 3072 s.
    analysis_test::SeaCase c{"window", 10.0, 0.5, 8.0, 2, 2048};
    c.bursts = 3;
    const std::string sea = dir.file("sea.CSV");
    // Binary mode keeps the simulator's line endings byte for byte.
    std::ofstream(sea, std::ios::binary)
        << analysis_test::WriteSea(analysis_test::OptionsFor(c)).text;

    // The answer is queued before the menu opens its file popup, which takes it.
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, sea);
    ASSERT_EQ(h.menu(MENUBAR_FILE_ANALYSE), 0);
    const int w = AnalysisWindowPanel();
    ASSERT_GT(w, 0) << LastLoadError();
    auto dimmed = [&] {
        int value = 0;
        GetCtrlAttribute(w, ANALYSIS_SAVEREPORT, ATTR_DIMMED, &value);
        return value != 0;
    };
    // While the analysis runs there is nothing to report, even when the
    // callback is reached past the dimming.
    ASSERT_NE(analysisWindow.job, AnalysisJob::None);
    EXPECT_TRUE(dimmed());
    // A commit on a dimmed control is refused with a negative result.
    EXPECT_LT(headless::Commit(w, ANALYSIS_SAVEREPORT), 0);
    const size_t popups = headless::Popups().size();
    // Calling the callback directly bypasses the dimming; an unchanged popup count shows no file
    // popup was opened.
    AnalysisSaveReport(w, ANALYSIS_SAVEREPORT, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(headless::Popups().size(), popups);
    // At most 100000 ticks of 0.02 s, so a job that never ends fails the assertion below instead
    // of hanging.
    for (int i = 0; i < 100000 && analysisWindow.job != AnalysisJob::None; ++i) h.advance(0.02);
    ASSERT_EQ(analysisWindow.job, AnalysisJob::None);
    EXPECT_FALSE(dimmed());

    const std::string pdf = dir.file("report.pdf");
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, pdf);
    ASSERT_EQ(headless::Commit(w, ANALYSIS_SAVEREPORT), 0);
    const std::string text = PdfText(pdf);
    for (const char* title : {report::kReportTitle, report::kHeightsTitle, report::kDailyTitle})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    EXPECT_NE(text.find(sea), std::string::npos);
    // The height is read back from the window's own settings and formatted to two places as the
    // report writes it.
    const double height = WindowSettings(w).sensors.at(0).heightAboveBed;
    EXPECT_NE(text.find(report::Fixed(height, 2) + " m above the bed"), std::string::npos)
        << "the window's settings";
    std::string status;
    GetCtrlVal(w, ANALYSIS_STATUS, &status);
    EXPECT_EQ(status, "Report written");

    // An existing file is replaced only when the user says so.
    std::ofstream(pdf, std::ios::binary) << "keep";
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, pdf);
    headless::AnswerConfirm(0);
    ASSERT_EQ(headless::Commit(w, ANALYSIS_SAVEREPORT), 0);
    std::ifstream kept(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    const std::string nowhere = dir.file("no-such-folder/report.pdf");
    // Earlier popups are cleared so they cannot satisfy the search below.
    headless::ClearPopups();
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, nowhere);
    // The commit itself succeeds; the failure to write shows only as a popup and no file.
    ASSERT_EQ(headless::Commit(w, ANALYSIS_SAVEREPORT), 0);
    bool named = false;
    for (const headless::Popup& p : headless::Popups())
        named = named || (p.title == "SAVE REPORT" && p.text.find(nowhere) != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
