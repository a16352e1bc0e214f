// The three print menu items: what each prints, with which print-area settings
// and scaling, and the wait cursor put back whatever the print dialog's answer.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace {

const struct {
    int menuItem;
    int control;  // 0: the whole panel
    int scaleToPrintArea;
} kPrintItems[] = {
    {MENUBAR_FILE_PRINTALL, 0, 1},
    {MENUBAR_FILE_PRINTRAW, PANEL_CHARTRAWDATA, 0},
    {MENUBAR_FILE_PRINTPROCESS, PANEL_CHARTPROCESSEDDATA, 1},
};

TEST(PrintMenu, EachItemPrintsItsPartWithThePaperWidthAndProportionalHeight) {
    for (const auto& item : kPrintItems) {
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

TEST(PrintMenu, CancelledDialogPrintsNothingAndLeavesTheNormalCursor) {
    for (const auto& item : kPrintItems) {
        SCOPED_TRACE(item.menuItem);
        KelvaraHarness h;
        headless::AnswerPrintDialog(false);
        h.menu(item.menuItem);
        EXPECT_TRUE(headless::PrintJobs().empty());
        EXPECT_EQ(headless::WaitCursor(), 0);
        EXPECT_TRUE(headless::Popups().empty()) << "a cancelled print is not reported";
    }
}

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
    h.advance(5.0);
    const size_t before = headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size();
    ASSERT_GT(before, 0u) << "no data reached the raw chart";

    h.menu(MENUBAR_FILE_PRINTRAW);
    ASSERT_EQ(headless::PrintJobs().size(), 1u);
    EXPECT_EQ(headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size(), before);
    h.advance(5.0);
    EXPECT_GT(headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA).size(), before);
    EXPECT_EQ(headless::WaitCursor(), 0);
}

}  // namespace
