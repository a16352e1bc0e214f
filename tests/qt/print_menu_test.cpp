// The three print menu items in the Qt face: the print dialog comes first; its
// "print to file" gives a one-page PDF with the panel or the chart drawn on
// it, scaled to the page's width under a header line, without the charts'
// on-screen buttons. A cancelled dialog prints nothing and
// leaves the normal cursor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/panel_bindings.h"
#include "platform/platform.h"
#include "tests/qt/print_pdf.h"
#include "tests/qt/pump.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// Answers the next print dialog as a user would: "print to file" with the
// given PDF, or cancel when pdf is empty. Notes whether the wait cursor was
// on while the dialog was open.
void AnswerNextPrintDialog(const QString& pdf, bool* answered, bool* waitCursorOn) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, pdf, answered, waitCursorOn] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        timer->stop();
        timer->deleteLater();
        *answered = true;
        const QCursor* cursor = QApplication::overrideCursor();
        *waitCursorOn = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
        if (pdf.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        // done() keeps the printer as set here; accept() would take the
        // dialog's own fields over it.
        dialog->done(QDialog::Accepted);
    });
    timer->start(10);
}

class QtPrintMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (std::getenv("KELVARA_KEEP_PRINTS")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "prints in %s\n", qPrintable(dir.path()));
        }
        RegisterKelvaraResourceNames();
        panel = LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL);
        ASSERT_GT(panel, 0) << LastLoadError();
        SetMainPanel(panel);
        ASSERT_GE(DisplayPanel(panel), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mw = qobject_cast<QMainWindow*>(w);
                mw && mw->objectName() == KELVARA_MAIN_PANEL)
                window = mw;
        ASSERT_NE(window, nullptr);
        // Something on both charts: four waves of different heights.
        for (int i = 0; i < 200; ++i) {
            double values[4];
            for (int t = 0; t < 4; ++t) values[t] = 0.2 * (t + 1) * std::sin(i * 0.1 + t);
            PlotStripChart(panel, PANEL_CHARTRAWDATA, values, 4);
            PlotStripChart(panel, PANEL_CHARTPROCESSEDDATA, values, 4);
        }
        SetCtrlVal(panel, PANEL_STATUS, "Not Connected");
        Pump(200);
    }
    void TearDown() override {
        if (panel > 0) DiscardPanel(panel);
        SetMainPanel(0);
        Pump(20);
    }

    // Chooses the menu item and answers the print dialog; returns the PDF's
    // facts (pages 0 when nothing was printed).
    PdfFacts PrintThrough(const char* menuItem, bool print) {
        const QString pdf = dir.filePath(QString(menuItem) + ".pdf");
        bool answered = false, waitCursorOn = false;
        AnswerNextPrintDialog(print ? pdf : QString(), &answered, &waitCursorOn);
        auto* action = window->findChild<QAction*>(menuItem);
        EXPECT_NE(action, nullptr) << menuItem;
        if (action == nullptr) return {};
        action->trigger();
        EXPECT_TRUE(Pump(20000, [&] { return answered; })) << "no print dialog";
        EXPECT_TRUE(waitCursorOn) << "no wait cursor while printing";
        Pump(20000, [&] { return QApplication::overrideCursor() == nullptr; });
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
        if (!print) return {};
        EXPECT_TRUE(QFileInfo::exists(pdf));
        return ReadPdf(pdf.toStdString());
    }

    QWidget* widget(const char* name) { return window->findChild<QWidget*>(name); }

    QTemporaryDir dir;
    int panel = 0;
    QMainWindow* window = nullptr;
};

// The header line above the item: the program, the date and time, the
// instrument (none connected here) and the item's title, as text.
void ExpectHeader(const PdfFacts& facts, const char* title) {
    const QRegularExpression header(
        QStringLiteral(
            "Kelvara +\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d +Serial # - +Part # - +%1")
            .arg(QLatin1String(title)));
    EXPECT_TRUE(header.match(QString::fromStdString(facts.text)).hasMatch()) << facts.text;
    EXPECT_LT(facts.ink.top() + 8, facts.body.top()) << "no header line above the item";
}

TEST_F(QtPrintMenu, PanelFillsThePageWidthKeepingItsShape) {
    const PdfFacts facts = PrintThrough("FilePrintAll", true);
    ASSERT_EQ(facts.pages, 1);
    EXPECT_GT(facts.widthPt, facts.heightPt);
    ASSERT_FALSE(facts.body.isEmpty()) << "the page is blank";
    QWidget* printed = window->centralWidget() ? window->centralWidget() : window;
    const double shape = double(printed->width()) / printed->height();
    EXPECT_GT(facts.body.width() + 2, 0.8 * facts.widthPt);
    EXPECT_NEAR(double(facts.body.width()) / facts.body.height(), shape, 0.1 * shape);
    EXPECT_NE(facts.text.find("Not Connected"), std::string::npos) << "the panel's text is text";
    ExpectHeader(facts, "Main panel");
}

// Both charts use the page: scaled to its width under the header, keeping
// their shape, and without the on-screen "Autoscale" button (which the panel's
// printout leaves off too).
TEST_F(QtPrintMenu, ChartsFillThePageWidthWithoutTheirButtons) {
    const struct {
        const char* item;
        const char* chart;
        const char* title;
    } items[] = {{"FilePrintRaw", "ChartRawData", "Raw data"},
                 {"FilePrintProcess", "ChartProcessedData", "Processed data"},
                 {"FilePrintAll", nullptr, "Main panel"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        const PdfFacts facts = PrintThrough(item.item, true);
        ASSERT_EQ(facts.pages, 1);
        ASSERT_FALSE(facts.body.isEmpty()) << "the page is blank";
        EXPECT_EQ(facts.text.find("Autoscale"), std::string::npos) << facts.text;
        ExpectHeader(facts, item.title);
        if (item.chart == nullptr) continue;
        QWidget* chart = widget(item.chart);
        ASSERT_NE(chart, nullptr);
        EXPECT_GT(facts.body.width() + 2, 0.8 * facts.widthPt);
        const double shape = double(chart->width()) / chart->height();
        EXPECT_NEAR(double(facts.body.width()) / facts.body.height(), shape, 0.1 * shape);
    }
    // The buttons are back on the screen.
    auto* button = widget("ChartRawData")->findChild<QWidget*>("autoscale");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
}

TEST_F(QtPrintMenu, CancelledDialogPrintsNothing) {
    for (const char* item : {"FilePrintAll", "FilePrintRaw", "FilePrintProcess"}) {
        SCOPED_TRACE(item);
        PrintThrough(item, false);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

}  // namespace
