// The strip chart's y axis on the Qt face: the wheel, a drag, a double click
// and the "Autoscale" button on a real chart widget give the ranges the model's
// arithmetic (which the headless face uses) gives; the x axis's end labels
// stay inside the widget; the settings file keeps values between runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "platform/model/chart_view.h"
#include "platform/platform.h"
#include "platform/qt/qt_strip_chart.h"

namespace {

model::ChartData WaveChart() {
    model::ChartData d;
    d.pointsPerScreen = 1000;
    d.yMin = -1.0;
    d.yMax = 2.0;
    d.ring.assign(1000, {});
    for (int n = 0; n < 1500; ++n)
        d.ring[n % 1000] = {1.0 + 0.05 * std::sin(n * 0.1), -1.0, 0.0, 0.0};
    d.traceShown = {true, false, false, false};
    d.total = 1500;
    return d;
}

void Mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void ExpectRange(const model::ChartData& got, const model::ChartData& want, const char* what) {
    const model::YRange g = model::VisibleYRange(got), w = model::VisibleYRange(want);
    EXPECT_NEAR(g.lo, w.lo, 1e-9) << what;
    EXPECT_NEAR(g.hi, w.hi, 1e-9) << what;
    EXPECT_EQ(got.yMode, want.yMode) << what;
}

TEST(QtChartView, WheelDragDoubleClickAndAutoscaleButtonMatchTheModel) {
    model::ChartData shown = WaveChart();
    model::ChartData expected = WaveChart();  // the same operations, as the headless face does them
    qtface::StripChartWidget chart([&shown] { return &shown; });
    chart.resize(900, 400);
    chart.show();
    const QRect plot = chart.plotRect();
    auto at = [&](QPointF p) { return (plot.bottom() - p.y()) / plot.height(); };

    // Two notches in, a quarter of the way up the plot.
    const QPointF cursor(plot.center().x(), plot.bottom() - plot.height() / 4.0);
    QWheelEvent wheel(cursor, chart.mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    model::ZoomY(expected, at(cursor), 2);
    ExpectRange(shown, expected, "wheel");
    EXPECT_LT(model::VisibleYRange(shown).hi - model::VisibleYRange(shown).lo, 2.0);

    // A drag of 40 pixels up in two moves.
    const QPointF start(300, 200);
    Mouse(&chart, QEvent::MouseButtonPress, start, Qt::LeftButton);
    Mouse(&chart, QEvent::MouseMove, start - QPointF(0, 15), Qt::LeftButton);
    Mouse(&chart, QEvent::MouseMove, start - QPointF(0, 40), Qt::LeftButton);
    Mouse(&chart, QEvent::MouseButtonRelease, start - QPointF(0, 40), Qt::NoButton);
    model::PanY(expected, 15.0 / plot.height());
    model::PanY(expected, 25.0 / plot.height());
    ExpectRange(shown, expected, "drag");
    Mouse(&chart, QEvent::MouseMove, start, Qt::LeftButton);  // released: no pan
    ExpectRange(shown, expected, "move after release");

    Mouse(&chart, QEvent::MouseButtonDblClick, start, Qt::LeftButton);
    model::ResetView(expected);
    ExpectRange(shown, expected, "double click");

    auto* button = qobject_cast<QToolButton*>(chart.autoscaleButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Autoscale");
    EXPECT_TRUE(chart.rect().contains(button->geometry())) << "the button sits on the chart";
    button->click();
    model::SetAutoscale(expected, true);
    ExpectRange(shown, expected, "autoscale button");
    // A zoom ends autoscale: the button shows it at the next repaint.
    QApplication::sendEvent(&chart, &wheel);
    chart.repaint();
    EXPECT_FALSE(button->isChecked());
}

TEST(QtChartView, EndLabelsOfTheXAxisStayInsideTheChart) {
    // A label centred on the right end of the plot, 12 pixels from the edge.
    const QRectF right = qtface::XLabelRect(888, 0, 60, 14, 900);
    EXPECT_LE(right.right(), 900);
    EXPECT_DOUBLE_EQ(right.width(), 60);
    const QRectF left = qtface::XLabelRect(10, 0, 60, 14, 900);
    EXPECT_GE(left.left(), 0);
    const QRectF middle = qtface::XLabelRect(450, 0, 60, 14, 900);
    EXPECT_DOUBLE_EQ(middle.center().x(), 450);
}

TEST(QtChartView, SettingsFileKeepsValuesInTheConfigurationFolder) {
    ASSERT_EQ(SetStoredSetting("window/width", "1234"), 0);
    ASSERT_EQ(SetStoredInt("charts/raw/autoscale", 1), 0);
    std::string text;
    int value = 0;
    EXPECT_EQ(GetStoredSetting("window/width", &text), 0);
    EXPECT_EQ(text, "1234");
    EXPECT_EQ(GetStoredInt("charts/raw/autoscale", &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(GetStoredSetting("no/such/key", &text), -1);
    // In the folder the tests chose (main.cpp), never the user's own.
    const QString file =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("kelvara/kelvara.conf");
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

}  // namespace

namespace {

// What the chart draws: a hidden trace (no data chosen) leaves no pixel of its
// colour; points that are not numbers leave a gap.
TEST(QtChartView, HiddenTracesAndGapsAreNotDrawn) {
    model::ChartData d;
    d.pointsPerScreen = 100;
    d.yMin = -1.0;
    d.yMax = 2.0;
    d.ring.assign(100, {});
    for (int n = 0; n < 100; ++n) d.ring[n] = {n >= 40 && n < 60 ? NAN : 1.0, 0.0, 0.5, 0.5};
    d.total = 100;
    d.traceColors = {0xE00000, 0x00A000, 0x0000FF, 0x0000FF};
    d.traceShown = {true, false, true, true};
    d.traceNames = {"Trace 1: Device 1 pressure", "Trace 2", "Trace 3", "Trace 4"};
    qtface::StripChartWidget chart([&d] { return &d; });
    chart.resize(600, 300);
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    const QRect plot = chart.plotRect();
    int green = 0, red = 0, redInGap = 0;
    const int gapLeft = plot.left() + plot.width() * 41 / 100,
              gapRight = plot.left() + plot.width() * 58 / 100;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            green += c == 0x00A000;  // neither its line nor its legend
            red += c == 0xE00000 && plot.contains(x, y);
            redInGap += c == 0xE00000 && x > gapLeft && x < gapRight;
        }
    EXPECT_EQ(green, 0) << "the hidden trace";
    EXPECT_GT(red, 100) << "the shown trace";
    EXPECT_EQ(redInGap, 0) << "the gap";
}

void Wheel(QWidget* w, QPoint turn, Qt::KeyboardModifiers modifiers) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), turn, Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Shift + wheel and a sideways wheel zoom the time axis as the model (the
// headless face) does; the double click then shows the whole screen and,
// after a zoom that began from autoscale, autoscales again.
TEST(QtChartView, ShiftWheelSidewaysWheelAndDoubleClickMatchTheModel) {
    model::ChartData shown = WaveChart();
    model::ChartData expected = WaveChart();
    qtface::StripChartWidget chart([&shown] { return &shown; });
    chart.resize(900, 400);
    chart.show();
    auto* button = qobject_cast<QToolButton*>(chart.autoscaleButton());
    ASSERT_NE(button, nullptr);
    button->click();
    model::SetAutoscale(expected, true);

    Wheel(&chart, QPoint(0, 240), Qt::ShiftModifier);
    model::ZoomX(expected, 2);
    EXPECT_EQ(shown.xShown, expected.xShown) << "shift + wheel";
    EXPECT_EQ(model::ShownPoints(shown), 640);
    ExpectRange(shown, expected, "shift + wheel leaves the y view");
    Wheel(&chart, QPoint(-120, 0), Qt::NoModifier);
    model::ZoomX(expected, -1);
    EXPECT_EQ(shown.xShown, expected.xShown) << "sideways wheel";

    Wheel(&chart, QPoint(0, 120), Qt::NoModifier);  // the y axis: autoscale ends
    model::ZoomY(expected, 0.5, 1);
    EXPECT_EQ(shown.yMode, model::YMode::User);
    const QPointF middle(450, 200);
    Mouse(&chart, QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    model::ResetView(expected);
    ExpectRange(shown, expected, "double click");
    EXPECT_EQ(shown.yMode, model::YMode::Auto) << "autoscale again";
    EXPECT_EQ(model::ShownPoints(shown), 1000) << "the whole screen again";
    chart.repaint();
    EXPECT_TRUE(button->isChecked());
}

// A chart with a right-hand axis draws its labels and name right of the plot;
// without one nothing stands there.
TEST(QtChartView, RightAxisIsDrawnOnlyWhenTheChartHasOne) {
    auto inkRightOfPlot = [](model::ChartData& d) {
        qtface::StripChartWidget chart([&d] { return &d; });
        chart.resize(700, 300);
        QImage image(chart.size(), QImage::Format_RGB32);
        chart.render(&image);
        const QRect plot = chart.plotRect();
        const QRgb window = image.pixel(chart.width() - 1, chart.height() - 1);
        int ink = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.right() + 2; x < chart.width(); ++x)
                ink += image.pixel(x, y) != window;
        return std::pair<int, int>(ink, chart.width() - plot.right());
    };
    model::ChartData d = WaveChart();
    const auto [without, marginWithout] = inkRightOfPlot(d);
    d.rightScale = 50.0;
    d.rightName = "°C";
    const auto [with, marginWith] = inkRightOfPlot(d);
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 200) << "labels and the unit";
    EXPECT_GT(marginWith, marginWithout) << "the plot leaves room for the labels";
}

}  // namespace
