// The y axis a strip chart shows: its own scale, autoscale, wheel zoom about
// the cursor, drag to pan and double click back (platform/model/chart_view.h).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/model/chart_view.h"

namespace {

// The raw chart's own scale (-1 .. 2 bar) after `total` points of 100 per
// screen: trace 1 a wave of +-0.05 bar about 1 bar, trace 2 hidden at -1.
model::ChartData WaveChart(int total = 150) {
    model::ChartData d;
    d.pointsPerScreen = 100;
    d.yMin = -1.0;
    d.yMax = 2.0;
    d.ring.assign(100, {});
    for (int n = 0; n < total; ++n) {
        auto& p = d.ring[n % 100];
        p = {1.0 + 0.05 * std::sin(n * 0.7), -1.0, 1.0, 1.0};
    }
    // The wave reaches its crest and trough on screen exactly.
    d.ring[(total - 1) % 100][0] = 1.05;
    d.ring[(total - 2) % 100][0] = 0.95;
    d.traceShown = {true, false, true, true};
    d.total = total;
    return d;
}

struct Case {
    const char* what;
    std::function<void(model::ChartData&)> act;
    double lo, hi;
    model::YMode mode;
};

TEST(ChartView, OwnScaleAutoscaleZoomPanAndBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"own scale at start", [](model::ChartData&) {}, -1.0, 2.0, model::YMode::Own},
        // 0.95 .. 1.05 plus 5 % of 0.1 each side; the hidden trace at -1 is left out.
        {"autoscale fits the traces shown",
         [](model::ChartData& d) { model::SetAutoscale(d, true); }, 0.945, 1.055,
         model::YMode::Auto},
        {"autoscale of a flat line: 1 % about it",
         [](model::ChartData& d) {
             for (auto& p : d.ring) p = {1.0, 1.0, 1.0, 1.0};
             model::SetAutoscale(d, true);
         },
         0.99, 1.01, model::YMode::Auto},
        {"autoscale skips values that are not numbers",
         [nan](model::ChartData& d) {
             d.ring[10] = {nan, nan, nan, nan};
             model::SetAutoscale(d, true);
         },
         0.945, 1.055, model::YMode::Auto},
        {"autoscale reads only the points plotted since the clear",
         [](model::ChartData& d) {
             d = WaveChart(40);  // slots 40..99 of the ring hold 0 but are no points
             model::SetAutoscale(d, true);
         },
         0.945, 1.055, model::YMode::Auto},
        {"autoscale with no point keeps the own scale",
         [](model::ChartData& d) {
             d.total = 0;
             model::SetAutoscale(d, true);
         },
         -1.0, 2.0, model::YMode::Auto},
        {"one notch in about the middle", [](model::ChartData& d) { model::ZoomY(d, 0.5, 1); },
         -0.7, 1.7, model::YMode::User},
        {"one notch in at the bottom edge keeps the bottom",
         [](model::ChartData& d) { model::ZoomY(d, 0.0, 1); }, -1.0, 1.4, model::YMode::User},
        {"one notch out about the middle", [](model::ChartData& d) { model::ZoomY(d, 0.5, -1); },
         -1.375, 2.375, model::YMode::User},
        {"a cursor beyond the plot counts as its edge",
         [](model::ChartData& d) { model::ZoomY(d, 7.0, 1); }, -0.4, 2.0, model::YMode::User},
        {"zoom starts from the autoscaled range and ends autoscale",
         [](model::ChartData& d) {
             model::SetAutoscale(d, true);
             model::ZoomY(d, 0.5, -1);
         },
         0.93125, 1.06875, model::YMode::User},
        {"dragging up a tenth moves the traces up a tenth",
         [](model::ChartData& d) { model::PanY(d, 0.1); }, -1.3, 1.7, model::YMode::User},
        {"double click after zoom and pan: the own scale",
         [](model::ChartData& d) {
             model::ZoomY(d, 0.3, 3);
             model::PanY(d, -0.4);
             model::ResetView(d);
         },
         -1.0, 2.0, model::YMode::Own},
        {"double click after zooming from autoscale: autoscale again",
         [](model::ChartData& d) {
             model::SetAutoscale(d, true);
             model::ZoomY(d, 0.3, 3);
             model::PanY(d, -0.4);
             model::ZoomY(d, 0.5, -1);
             model::ResetView(d);
         },
         0.945, 1.055, model::YMode::Auto},
        {"double click while autoscale is on keeps it",
         [](model::ChartData& d) {
             model::SetAutoscale(d, true);
             model::ResetView(d);
         },
         0.945, 1.055, model::YMode::Auto},
        {"autoscale switched off after a zoom from it: the double click gives the own scale",
         [](model::ChartData& d) {
             model::SetAutoscale(d, true);
             model::ZoomY(d, 0.5, 1);
             model::SetAutoscale(d, false);
             model::ZoomY(d, 0.5, 1);
             model::ResetView(d);
         },
         -1.0, 2.0, model::YMode::Own},
        {"autoscale off: the own scale, not the last fit",
         [](model::ChartData& d) {
             model::SetAutoscale(d, true);
             model::SetAutoscale(d, false);
         },
         -1.0, 2.0, model::YMode::Own},
        {"zooming in past a billionth of the values is refused",
         [](model::ChartData& d) { model::ZoomY(d, 0.5, 200); }, -1.0, 2.0, model::YMode::Own},
        {"zooming out past 1e12 is refused",
         [](model::ChartData& d) { model::ZoomY(d, 0.5, -200); }, -1.0, 2.0, model::YMode::Own},
        {"a wheel turn of no notch leaves the view as it is",
         [](model::ChartData& d) { model::ZoomY(d, 0.5, 0); }, -1.0, 2.0, model::YMode::Own},
        {"a wheel or drag that is not a number does nothing",
         [nan](model::ChartData& d) {
             model::ZoomY(d, nan, 1);
             model::ZoomY(d, 0.5, nan);
             model::PanY(d, nan);
             model::PanY(d, INFINITY);
         },
         -1.0, 2.0, model::YMode::Own},
    };
    for (const Case& c : cases) {
        model::ChartData d = WaveChart();
        c.act(d);
        const model::YRange r = model::VisibleYRange(d);
        EXPECT_NEAR(r.lo, c.lo, 1e-9) << c.what;
        EXPECT_NEAR(r.hi, c.hi, 1e-9) << c.what;
        EXPECT_EQ(d.yMode, c.mode) << c.what;
    }
}

// The time axis: Shift + wheel shows the latest part of the screen, down to
// kMinShownPoints and up to the whole screen; autoscale fits what is shown;
// the double click shows the whole screen again.
TEST(ChartView, TimeAxisZoomShowsTheLatestPointsAndDoubleClickShowsTheScreen) {
    model::ChartData d = WaveChart();
    EXPECT_EQ(model::ShownPoints(d), 100);
    EXPECT_EQ(model::FirstShownPoint(d), 50);
    model::ZoomX(d, 1);
    EXPECT_EQ(model::ShownPoints(d), 80);
    EXPECT_EQ(model::FirstShownPoint(d), 70) << "the latest 80 of 150";
    model::ZoomX(d, 100);
    EXPECT_EQ(model::ShownPoints(d), model::kMinShownPoints);
    model::ZoomX(d, -1000);
    EXPECT_EQ(model::ShownPoints(d), 100) << "never beyond the screen the chart keeps";
    EXPECT_EQ(d.xShown, 0);
    model::ZoomX(d, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(model::ShownPoints(d), 100);

    // Autoscale fits only the points shown: the last 10 hold 1.0 except the
    // crest and trough at the very end.
    for (int n = 140; n < 148; ++n) d.ring[n % 100][0] = 1.0;
    d.ring[149 % 100][0] = 1.02;
    d.ring[148 % 100][0] = 0.98;
    model::SetAutoscale(d, true);
    model::ZoomX(d, 100);
    const model::YRange r = model::VisibleYRange(d);
    EXPECT_NEAR(r.lo, 0.978, 1e-9);
    EXPECT_NEAR(r.hi, 1.022, 1e-9);
    model::ResetView(d);
    EXPECT_EQ(model::ShownPoints(d), 100);
    EXPECT_TRUE(model::Autoscale(d));

    model::ChartData tiny = WaveChart();
    tiny.pointsPerScreen = 5;
    model::ZoomX(tiny, 3);
    EXPECT_EQ(model::ShownPoints(tiny), 5)
        << "a screen of fewer points than the fewest zooms no further";
}

// The right-hand axis reads the left one's range times its scale, whatever
// the y view; a chart without one has none.
TEST(ChartView, RightAxisFollowsTheYView) {
    model::ChartData d = WaveChart();
    model::YRange r{};
    EXPECT_FALSE(model::RightAxisRange(d, &r));
    d.rightScale = 50.0;  // degrees of a temperature plotted at 0.02 bar per degree
    ASSERT_TRUE(model::RightAxisRange(d, &r));
    EXPECT_DOUBLE_EQ(r.lo, -50.0);
    EXPECT_DOUBLE_EQ(r.hi, 100.0);
    d.yGain = 3.0;  // the left labels follow the gain; the temperatures do not
    model::ZoomY(d, 0.5, 1);
    ASSERT_TRUE(model::RightAxisRange(d, &r));
    EXPECT_NEAR(r.lo, -0.7 * 50.0, 1e-9);
    EXPECT_NEAR(r.hi, 1.7 * 50.0, 1e-9);
}

}  // namespace
