// The analysis window on the Qt face: its table and graphs are real widgets
// that fill with the analysis of a file, and a row chosen with the mouse
// shows that burst's spectrum and surface, as on the headless face.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_ids.h"
#include "app/startup.h"
#include "platform/qt/qt_table.h"
#include "platform/qt/qt_xy_graph.h"
#include "tests/analysis_support.h"
#include "tests/qt/e2e_support.h"
#include "tests/qt/pump.h"
#include "tests/temp_dir.h"

namespace {

// Returns -1 when GetNumGraphTraces leaves n unset.
int Traces(int panel, int graph) {
    int n = -1;
    GetNumGraphTraces(panel, graph, &n);
    return n;
}

// Pixels of a colour in a widget's picture: a graph that drew its trace.
int PixelsNear(QWidget* widget, QRgb colour) {
    // The widget is rendered to an image. A pixel counts when each of its red, green and blue
    // channels differs from the colour's by less than 40. For example, (0x10,0x60,0xB0) against
    // (0x00,0x50,0xC8) differs by 16, 16 and 24, so it counts.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 &&
                std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++count;
        }
    return count;
}

TEST(AnalysisWindowQt, TheTableAndGraphsAreWidgetsThatFillAndARowClickedShowsItsBurst) {
    ResetProgramState();
    const int main = e2e::ShowMainPanel();
    ASSERT_GT(main, 0) << LastLoadError();
    // AnalysisWindow.uir is resolved beside the main resource file and overridden by name, so the
    // window loads the source tree's copy.
    const auto uir =
        std::filesystem::path(KelvaraResourcePath()).parent_path() / "AnalysisWindow.uir";
    OverrideResourceFile("AnalysisWindow.uir", uir.string().c_str());
    TempDir dir("kelvara-analysis-qt");
    analysis_test::SeaCase c{"qt", 10.0, 0.5,
                             8.0,  2,    2048};  // windows of 1,024 s, as the window cuts them
    // Five bursts, which is the number of table rows expected below.
    c.bursts = 5;
    const std::string path = dir.file("sea.CSV");
    std::ofstream(path, std::ios::binary)
        << analysis_test::WriteSea(analysis_test::OptionsFor(c)).text;

    // The analysis runs as a job. The test waits up to 60 s for it to finish before it looks at
    // any widgets.
    AnalyseFileInWindow(path);
    const int w = AnalysisWindowPanel();
    ASSERT_GT(w, 0) << LastLoadError();
    ASSERT_TRUE(Pump(60000, [] { return analysisWindow.job == AnalysisJob::None; }));

    // The window is found by object name among the top-level widgets; if several match, the last
    // one found is used.
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(ANALYSIS_WINDOW_PANEL)) window = top;
    ASSERT_NE(window, nullptr);
    auto* table = window->findChild<qtface::TableWidget*>(QStringLiteral("AnalysisBursts"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(table->model()->columnCount(), 12);
    EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Hm0 (m)"));
    std::string hm0;
    // The same cell (row 1, Hm0) is read through the platform call and through the Qt model; the
    // two texts must be equal.
    GetTableCell(w, ANALYSIS_BURSTS, 1, 3, &hm0);
    EXPECT_EQ(table->model()->index(1, 3).data().toString().toStdString(), hm0);
    for (const char* name : {"AnalysisHeights", "AnalysisPeriods", "AnalysisTide",
                             "AnalysisSpectrum", "AnalysisSurface"})
        EXPECT_NE(window->findChild<qtface::XYGraphWidget*>(QString::fromLatin1(name)), nullptr)
            << name;
    auto* heights = window->findChild<qtface::XYGraphWidget*>(QStringLiteral("AnalysisHeights"));
    ASSERT_TRUE(Pump(5000, [&] { return PixelsNear(heights, qRgb(0x00, 0x50, 0xC8)) > 20; }))
        << "the Hm0 trace is not drawn";

    // On a 1366 x 768 screen (the window opens at 0.9 of it) every column of
    // the table shows: none past the table's width, nor past the window's.
    SetPanelAttribute(w, ATTR_WIDTH, 1366 * 9 / 10);
    SetPanelAttribute(w, ATTR_HEIGHT, 768 * 9 / 10);
    ASSERT_TRUE(Pump(2000, [&] { return window->width() == 1229; }));
    Pump(200);
    // A maximum of 0 means nothing can be scrolled sideways, so every column fits in the table.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0)
        << "a column is scrolled out of the table";
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("contentsScroll"));
    ASSERT_NE(scroll, nullptr);
    QHeaderView* header = table->horizontalHeader();
    const int columns = table->model()->columnCount();
    int lastTextRight = 0;
    // Each section must be at least as wide as its title text. Only the last iteration's
    // lastTextRight is used: the last column's text edge plus at most 8 pixels, capped at that
    // section's width.
    for (int c = 0; c < columns; ++c) {
        const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
        const int textWidth = header->fontMetrics().horizontalAdvance(title);
        EXPECT_GE(header->sectionSize(c), textWidth) << title.toStdString();
        lastTextRight =
            header->sectionViewportPosition(c) + std::min(header->sectionSize(c), textWidth + 8);
    }
    // The point is mapped into the scroll area's viewport, so it can be compared with that
    // viewport's width.
    const QPoint right = table->viewport()->mapTo(scroll->viewport(), QPoint(lastTextRight, 0));
    EXPECT_LE(right.x(), scroll->viewport()->width()) << "the last column is outside the window";

    // The user clicks the third row.
    table->selectionModel()->setCurrentIndex(
        table->model()->index(2, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Waits until the spectrum and surface each hold one trace and no analysis job is pending.
    ASSERT_TRUE(Pump(60000, [&] {
        return Traces(w, ANALYSIS_SPECTRUM) == 1 && Traces(w, ANALYSIS_SURFACE) == 1 &&
               analysisWindow.job == AnalysisJob::None;
    }));
    int selected = -1;
    // The table control's value is the selected row, which should be 2.
    GetCtrlVal(w, ANALYSIS_BURSTS, &selected);
    EXPECT_EQ(selected, 2);
    auto* surface = window->findChild<qtface::XYGraphWidget*>(QStringLiteral("AnalysisSurface"));
    EXPECT_TRUE(Pump(5000, [&] { return PixelsNear(surface, qRgb(0x00, 0x50, 0xC8)) > 20; }));

    // Discards the analysis panel, then resets the window's state, then closes the main panel.
    DiscardPanel(w);
    ResetAnalysisWindow();
    e2e::CloseMainPanel(main);
}

}  // namespace
