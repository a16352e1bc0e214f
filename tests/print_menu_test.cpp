// The three print menu items: what each prints, with which print-area settings
// and scaling, and the wait cursor put back whatever the print dialog's answer.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace {

// Each menu item paired with the control it should print and its scaling flag. The header-line
// test pairs kPrintItems[i] with titles[i], so the two must stay in the same order.
const struct {
    int menuItem;
    int control;  // 0: the whole panel
    int scaleToPrintArea;
} kPrintItems[] = {
    {MENUBAR_FILE_PRINTALL, 0, 1},
    {MENUBAR_FILE_PRINTRAW, PANEL_CHARTRAWDATA, 1},
    {MENUBAR_FILE_PRINTPROCESS, PANEL_CHARTPROCESSEDDATA, 1},
};

// Each iteration builds its own KelvaraHarness. The assertion of exactly one job relies on each
// new harness starting with an empty print-job list.
TEST(PrintMenu, EachItemPrintsItsPartWithThePaperWidthAndProportionalHeight) {
    for (const auto& item : kPrintItems) {
        // Failures inside the loop are tagged with the menu item's id, so it is clear which of the
        // three items failed.
        SCOPED_TRACE(item.menuItem);
        KelvaraHarness h;
        h.menu(item.menuItem);
        ASSERT_EQ(headless::PrintJobs().size(), 1u);
        const auto& job = headless::PrintJobs()[0];
        EXPECT_EQ(job.panel, h.panel());
        EXPECT_EQ(job.control, item.control);
        EXPECT_EQ(job.scaleToPrintArea, item.scaleToPrintArea);
        EXPECT_EQ(job.areaWidth, VAL_USE_ENTIRE_PAPER);
        EXPECT_EQ(job.areaHeight, VAL_INTEGRAL_SCALE);
        EXPECT_EQ(headless::WaitCursor(), 0);
        EXPECT_TRUE(headless::Popups().empty()) << "printing reports nothing";
    }
}

// The header line says what the paper shows: the program, the date and time
// of printing, the instrument (or the played file) and the item's title.
TEST(PrintMenu, EachPrintoutCarriesAHeaderLine) {
    // These titles are in kPrintItems order: the whole panel, then the raw chart, then the
    // processed chart.
    const char* titles[] = {"Main panel", "Raw data", "Processed data"};
    KelvaraHarness h;
    h.advance(61.0);  // the layer's clock, not the machine's: 07:05:10
    // No instrument is attached yet, so each header carries "-" for both the serial number and the
    // part number.
    for (int i = 0; i < 3; ++i) h.menu(kPrintItems[i].menuItem);
    ASSERT_EQ(headless::PrintJobs().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(headless::PrintJobs()[i].header,
                  std::string("Kelvara  2026-03-05 07:05:10  Serial # -  Part # -  ") + titles[i]);

    h.attachSimulator();
    h.openPort();
    // Steps the harness clock one second at a time, for at most 60 seconds, until linkState
    // reaches 4. The serial and part numbers are only read after that.
    for (int s = 0; s < 60 && linkState != 4; ++s) h.advance(1.0);
    ASSERT_EQ(linkState, 4);
    const std::string serial = h.textVal(PANEL_SERIALNUMBER), part = h.textVal(PANEL_PARTNUMBER);
    // Both values must be non-empty; otherwise the find below could match a header that has empty
    // fields.
    ASSERT_FALSE(serial.empty());
    ASSERT_FALSE(part.empty());
    h.menu(MENUBAR_FILE_PRINTRAW);
    // Jobs accumulate within one harness, so back() is the print that was just made.
    const std::string live = headless::PrintJobs().back().header;
    EXPECT_NE(live.find("  Serial # " + serial + "  Part # " + part + "  Raw data"),
              std::string::npos)
        << live;

    // Playing a file: the file's name instead of the instrument.
    TempDir dir("kelvara-print");
    const std::string path = dir.file("MRDL0007.CSV");
    // Writes a minimal recording with CR LF line ends: two header lines, the empty line that
    // closes the header, and two data lines.
    std::ofstream(path, std::ios::binary) << " Kelvara Ver,1.07,\r\n Sample rate,8,Hz\r\n\r\n"
                                          << "D1,C0,8\r\nD1,C1,+1.00234\r\n";
    // Switches the plot source to 1 and queues the file dialog's answer, so File > Open plays this
    // file instead of asking the user.
    h.commit(PANEL_PLOTSOURCESELECT, 1);
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
    h.menu(MENUBAR_FILE_OPEN);
    ASSERT_EQ(playbackFileOpen, 1);
    h.menu(MENUBAR_FILE_PRINTPROCESS);
    const std::string played = headless::PrintJobs().back().header;
    EXPECT_NE(played.find("  File MRDL0007.CSV  Processed data"), std::string::npos) << played;
    // The instrument's serial number must be gone from the header once a file is being played.
    EXPECT_EQ(played.find(serial), std::string::npos) << played;
}

TEST(PrintMenu, CancelledDialogPrintsNothingAndLeavesTheNormalCursor) {
    for (const auto& item : kPrintItems) {
        SCOPED_TRACE(item.menuItem);
        KelvaraHarness h;
        // The dialog answer is set before the menu call, so that call's dialog is cancelled.
        headless::AnswerPrintDialog(false);
        h.menu(item.menuItem);
        EXPECT_TRUE(headless::PrintJobs().empty());
        EXPECT_EQ(headless::WaitCursor(), 0);
        EXPECT_TRUE(headless::Popups().empty()) << "a cancelled print is not reported";
    }
}

// The first print takes the harness's default answer, the second is cancelled, and the third is
// accepted. Only the raw chart and the whole panel (control 0) end up as jobs, so a cancel neither
// leaves a job behind nor blocks the next print.
TEST(PrintMenu, EveryCallIsAPrintJobOfItsOwn) {
    KelvaraHarness h;
    h.menu(MENUBAR_FILE_PRINTRAW);
    headless::AnswerPrintDialog(false);
    h.menu(MENUBAR_FILE_PRINTPROCESS);
    headless::AnswerPrintDialog(true);
    h.menu(MENUBAR_FILE_PRINTALL);
    ASSERT_EQ(headless::PrintJobs().size(), 2u);
    EXPECT_EQ(headless::PrintJobs()[0].control, PANEL_CHARTRAWDATA);
    EXPECT_EQ(headless::PrintJobs()[1].control, 0);
    EXPECT_EQ(headless::WaitCursor(), 0);
}

// Printing while the instrument streams takes the chart as it stands; the
// charts carry on afterwards.
TEST(PrintMenu, ChartsCarryOnAfterPrintingWhileDataStreams) {
    KelvaraHarness h;
    h.attachSimulator();
    h.openPort();
    for (int s = 0; s < 60 && linkState != 4; ++s) h.advance(1.0);
    ASSERT_EQ(linkState, 4);
    h.commit(PANEL_OUTPUTLOCAL, 1);
    h.commit(PANEL_RAWSTARTSTOP, 1);
    // Five seconds of streaming with the raw plot started, so the chart holds points before
    // printing.
    h.advance(5.0);
    const size_t before = headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size();
    ASSERT_GT(before, 0u) << "no data reached the raw chart";

    h.menu(MENUBAR_FILE_PRINTRAW);
    ASSERT_EQ(headless::PrintJobs().size(), 1u);
    // Printing adds no points to the chart and removes none.
    EXPECT_EQ(headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size(), before);
    h.advance(5.0);
    // Another five seconds must add points, showing the plot still runs after the print.
    EXPECT_GT(headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size(), before);
    EXPECT_EQ(headless::WaitCursor(), 0);
}

}  // namespace
