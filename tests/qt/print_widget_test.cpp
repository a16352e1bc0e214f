// QtPrintWidget on its own: a PDF of one page, of the paper's size, with the
// widget drawn on it at the size the print area asks for.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/qt/qt_print.h"
#include "platform/userint.h"
#include "tests/qt/print_pdf.h"

namespace {

// A wide widget with a coloured background that fills it, so its extent on
// the page is the extent of the non-white pixels.
std::unique_ptr<QWidget> MakeWideWidget() {
    auto widget = std::make_unique<QWidget>();
    widget->resize(800, 400);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(40, 80, 160));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(widget.get());
    layout->addWidget(new QLabel("Raw Data Chart"));
    return widget;
}

class QtPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        widget = MakeWideWidget();
    }
    std::string Pdf(const char* name) { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
    std::unique_ptr<QWidget> widget;
};

TEST_F(QtPrint, ScaledToThePrintAreaFillsThePaperWidthKeepingTheAspectRatio) {
    const std::string pdf = Pdf("scaled.pdf");
    ASSERT_EQ(
        QtPrintWidget(widget.get(), pdf, "", true, true, VAL_INTEGRAL_SCALE, VAL_USE_ENTIRE_PAPER),
        0);
    const PdfFacts facts = ReadPdf(pdf);
    ASSERT_EQ(facts.pages, 1);
    EXPECT_GT(facts.widthPt, facts.heightPt) << "a wide item prints on a landscape page";
    ASSERT_FALSE(facts.ink.isEmpty()) << "the page is blank";
    // Width of the page less its margins, and the widget's 2:1.
    EXPECT_GT(facts.ink.width(), 0.8 * facts.widthPt);
    EXPECT_NEAR(double(facts.ink.width()) / facts.ink.height(), 2.0, 0.03);
    // Drawn, not pasted in as a bitmap: the text is text.
    EXPECT_NE(facts.text.find("Raw Data Chart"), std::string::npos);
}

TEST_F(QtPrint, AtItsOwnSizeKeepsTheWidgetsPhysicalSize) {
    const std::string pdf = Pdf("own.pdf");
    ASSERT_EQ(
        QtPrintWidget(widget.get(), pdf, "", false, true, VAL_INTEGRAL_SCALE, VAL_USE_ENTIRE_PAPER),
        0);
    const PdfFacts facts = ReadPdf(pdf);
    ASSERT_EQ(facts.pages, 1);
    // The page image is at 72 pixels per inch.
    const double expectedWidth = 800.0 * 72 / widget->logicalDpiX();
    EXPECT_NEAR(facts.ink.width(), expectedWidth, 3);
    EXPECT_NEAR(facts.ink.height(), expectedWidth / 2, 3);
}

TEST_F(QtPrint, TooLargeForThePaperIsShrunkRatherThanCut) {
    widget->resize(4000, 1000);
    const std::string pdf = Pdf("large.pdf");
    ASSERT_EQ(QtPrintWidget(widget.get(), pdf, "", false, false, VAL_INTEGRAL_SCALE,
                            VAL_USE_ENTIRE_PAPER),
              0);
    const PdfFacts facts = ReadPdf(pdf);
    ASSERT_LT(facts.ink.right(), facts.widthPt - 1);
    EXPECT_NEAR(double(facts.ink.width()) / facts.ink.height(), 4.0, 0.06);
}

TEST_F(QtPrint, NothingToPrintOrNowhereToPrintIsAFailure) {
    EXPECT_LT(QtPrintWidget(nullptr, Pdf("none.pdf"), "", true, false, VAL_INTEGRAL_SCALE,
                            VAL_USE_ENTIRE_PAPER),
              0);
    EXPECT_LT(QtPrintWidget(widget.get(), Pdf("no/such/dir/x.pdf"), "", true, false,
                            VAL_INTEGRAL_SCALE, VAL_USE_ENTIRE_PAPER),
              0);
}

}  // namespace
