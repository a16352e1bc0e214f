// What the charts tell the user beyond their points: the legend and the shown
// traces, the hint while nothing plots, no stale point when playback starts,
// and the chart's own y-axis operations on the headless face.
#include <cmath>

#include "charts/chart_state_owner.h"
#include "charts_fixture.h"
#include "files_support.h"

namespace {

using ChartLegendTest = ChartsTest;

std::string TraceName(int panel, int chart, int trace) {
    std::string name;
    EXPECT_EQ(GetTraceAttribute(panel, chart, trace, ATTR_TRACE_NAME, &name), 0);
    return name;
}
bool TraceShown(int panel, int chart, int trace) {
    int shown = -1;
    EXPECT_EQ(GetTraceAttribute(panel, chart, trace, ATTR_TRACE_VISIBLE, &shown), 0);
    return shown != 0;
}
std::string Hint(int panel) {
    std::string hint;
    EXPECT_EQ(GetChartAttribute(panel, PANEL_CHARTRAWDATA, ATTR_CHART_HINT, &hint), 0);
    return hint;
}

TEST_F(ChartLegendTest, TracesWithoutDataAreHiddenAndTheLegendNamesTheSource) {
    for (int t = 1; t <= 4; ++t) {
        EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTRAWDATA, t)) << "trace " << t << " at start";
        EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTPROCESSEDDATA, t)) << "trace " << t;
    }
    h.commit(PANEL_RAWTRACE1, 1);
    h.commit(PANEL_RAWTRACE2, 4);
    h.commit(PANEL_RAWTRACE3, 2);
    h.commit(PANEL_RAWTRACE4, 3);
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 1), "Trace 1: Device 1 pressure");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 2), "Trace 2: Device 2 pressure");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 3), "Trace 3: Device 1 sensor temperature");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 4), "Trace 4: Device 1 water temperature");
    for (int t = 1; t <= 4; ++t) EXPECT_TRUE(TraceShown(h.panel(), PANEL_CHARTRAWDATA, t));

    // A processed trace needs both a mode and its raw trace's data.
    EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTPROCESSEDDATA, 1));
    h.commit(PANEL_PROCESSEDTRACE1, 2);
    EXPECT_TRUE(TraceShown(h.panel(), PANEL_CHARTPROCESSEDDATA, 1));
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTPROCESSEDDATA, 1),
              "Trace 1: Device 1 pressure, tide level");
    h.commit(PANEL_RAWTRACE1, 0);
    EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTRAWDATA, 1));
    EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTPROCESSEDDATA, 1));
    h.commit(PANEL_PROCESSEDTRACE2, 3);
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTPROCESSEDDATA, 2),
              "Trace 2: Device 2 pressure, wave surface");
    h.commit(PANEL_PROCESSEDTRACE2, 0);
    EXPECT_FALSE(TraceShown(h.panel(), PANEL_CHARTPROCESSEDDATA, 2));
}

TEST_F(ChartLegendTest, HintWhileLinesArriveAndNothingPlots) {
    EXPECT_EQ(Hint(h.panel()), kChoosePortHint) << "no port open at start";
    feed("D1,C0,4");
    EXPECT_EQ(Hint(h.panel()), "Choose a trace's data and switch Plotting on");
    h.commit(PANEL_RAWTRACE1, 1);
    EXPECT_EQ(Hint(h.panel()), kSwitchPlottingHint) << "plotting is still off";
    h.commit(PANEL_RAWSTARTSTOP, 1);
    EXPECT_EQ(Hint(h.panel()), "") << "gone as soon as something plots";
    feed({"D1,C1,+1.0", "D1,C0,4"});
    EXPECT_EQ(Hint(h.panel()), "");

    h.commit(PANEL_RAWTRACE1, 0);  // no trace's data: nothing plots again
    EXPECT_EQ(Hint(h.panel()), kChooseTraceHint);
    h.commit(PANEL_PLOTSOURCESELECT, 1);
    EXPECT_EQ(Hint(h.panel()), kOpenFileHint) << "the file source without a file";
    h.commit(PANEL_PLOTSOURCESELECT, 0);
    EXPECT_EQ(Hint(h.panel()), kChoosePortHint) << "back on the port: its lines must come first";
    h.commit(PANEL_RAWTRACE2, 3);
    feed("D1,C0,4");
    EXPECT_EQ(Hint(h.panel()), "") << "trace 2 plots";
}

// A trace whose data never comes (a sensor off or absent) draws nothing and
// says so in the legend; a trace whose data came and stopped plots the stale
// marker. Switching Plotting on starts without a point of 0.0 (or of the
// last plot) for the first, partial sample period.
TEST_F(ChartLegendTest, ATraceWhoseDataNeverComesDrawsNothingAndSaysNoData) {
    h.commit(PANEL_RAWTRACE1, 1);  // pressure
    h.commit(PANEL_RAWTRACE2, 3);  // water temperature: the sensor is off
    h.commit(PANEL_RAWTRACE3, 4);  // device 2's pressure: absent
    h.commit(PANEL_PROCESSEDTRACE3, 1);
    h.commit(PANEL_PROCESSEDSTARTSTOP, 1);
    ChartStateToChange().rawPlotOn = 1;  // as a start that switches plotting on without its switch
    startRawInSamples();
    const std::vector<std::string> period = {"D1,C1,+1.0", "D1,C0,4"};
    feed("D1,C0,4");
    feed(period);
    feed(period);
    ASSERT_EQ(rawPoints().size(), 3u);
    for (double v : rawPoints()[0]) EXPECT_TRUE(std::isnan(v)) << "the first, partial period";
    for (size_t n = 1; n < 3; ++n) {
        EXPECT_DOUBLE_EQ(rawPoints()[n][0], 1.0);
        EXPECT_TRUE(std::isnan(rawPoints()[n][1]))
            << "point " << n << ": no flat line at the bottom";
        EXPECT_TRUE(std::isnan(rawPoints()[n][2])) << "point " << n;
        EXPECT_TRUE(std::isnan(processedPoints()[n][2]))
            << "point " << n << ": nor on the processed chart";
    }
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 1), "Trace 1: Device 1 pressure");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 2),
              "Trace 2: Device 1 water temperature (no data)");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 3), "Trace 3: Device 2 pressure (no data)");
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTPROCESSEDDATA, 3),
              "Trace 3: Device 2 pressure, water depth (no data)");
    EXPECT_TRUE(TraceShown(h.panel(), PANEL_CHARTRAWDATA, 2)) << "named in the legend";

    // The sensor comes on: its value plots and the legend forgets "no data".
    feed({"D1,C6,+20.0", "D1,C0,4"});
    EXPECT_DOUBLE_EQ(rawPoints().back()[1], 0.4);
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 2), "Trace 2: Device 1 water temperature");
    feed("D1,C0,4");  // its last value once more, then the marker
    feed("D1,C0,4");
    EXPECT_DOUBLE_EQ(rawPoints().back()[1], -1.0) << "came and stopped: the stale marker";
    EXPECT_DOUBLE_EQ(rawPoints().back()[0], -1.0);

    // Plotting off and on again: the first period shows no value of before.
    feed({"D1,C1,+1.5", "D1,C0,4"});
    EXPECT_DOUBLE_EQ(rawPoints().back()[0], 1.5);
    h.commit(PANEL_RAWSTARTSTOP, 0);
    h.commit(PANEL_RAWSTARTSTOP, 1);
    feed("D1,C0,4");
    EXPECT_TRUE(std::isnan(rawPoints().back()[0])) << "not the 1.5 of the last plot";
    EXPECT_TRUE(std::isnan(processedPoints().back()[0]));

    // A new choice for a trace waits for its own data before "no data".
    h.commit(PANEL_RAWTRACE3, 1);
    EXPECT_EQ(TraceName(h.panel(), PANEL_CHARTRAWDATA, 3), "Trace 3: Device 1 pressure");
}

// Temperatures share the pressure axis at 0.02 bar per degree: a shown
// temperature brings the axis in degrees on the right, on the same scale.
TEST_F(ChartLegendTest, ATemperatureTraceBringsTheAxisInDegrees) {
    double lo = 0, hi = 0;
    const int chart = PANEL_CHARTRAWDATA;
    h.commit(PANEL_RAWTRACE1, 1);
    EXPECT_EQ(headless::ChartRightAxisRange(h.panel(), chart, &lo, &hi), -1) << "pressure only";
    for (int item : {2, 3}) {
        h.commit(PANEL_RAWTRACE4, item);
        ASSERT_EQ(headless::ChartRightAxisRange(h.panel(), chart, &lo, &hi), 0) << item;
        EXPECT_DOUBLE_EQ(lo, -50.0) << "-1 bar";
        EXPECT_DOUBLE_EQ(hi, 100.0) << "2 bar";
        std::string unit;
        GetChartAttribute(h.panel(), chart, ATTR_CHART_RIGHT_AXIS_NAME, &unit);
        EXPECT_EQ(unit, "°C");
    }
    // The same scale as the points: 25 degrees plot at 0.5, read 25 on the right.
    startRawInSamples();
    feed({"D1,C0,4", "D1,C6,+25.0", "D1,C0,4"});
    ASSERT_EQ(headless::ChartAutoscaleButton(h.panel(), chart), 0);
    double plotLo = 0, plotHi = 0;
    headless::ChartYRange(h.panel(), chart, &plotLo, &plotHi);
    headless::ChartRightAxisRange(h.panel(), chart, &lo, &hi);
    EXPECT_NEAR(lo, plotLo * 50.0, 1e-9);
    EXPECT_NEAR(hi, plotHi * 50.0, 1e-9);
    EXPECT_LT(lo, 25.0);
    EXPECT_GT(hi, 25.0);
    // A range code that changes the pressure axis leaves the degrees alone.
    SetChartsYAxisGain(3);
    headless::ChartRightAxisRange(h.panel(), chart, &lo, &hi);
    EXPECT_NEAR(lo, plotLo * 50.0, 1e-9);
    h.commit(PANEL_RAWTRACE4, 0);
    EXPECT_EQ(headless::ChartRightAxisRange(h.panel(), chart, &lo, &hi), -1)
        << "no temperature shown";
}

// The time axis's zoom and the double click on the headless face.
TEST_F(ChartLegendTest, ShiftWheelZoomsTheTimeAxisAndDoubleClickAutoscalesAgain) {
    const int chart = PANEL_CHARTRAWDATA;
    startRawInSamples();  // 100 points per screen
    h.commit(PANEL_RAWTRACE1, 1);
    for (double v : {0.98, 1.02, 1.0}) feed({"D1,C1," + std::to_string(v), "D1,C0,4"});
    ASSERT_EQ(headless::ChartShiftWheel(h.panel(), chart, 1), 0);
    EXPECT_EQ(headless::ChartShownPoints(h.panel(), chart), 80);
    ASSERT_EQ(headless::ChartAutoscaleButton(h.panel(), chart), 0);
    headless::ChartWheel(h.panel(), chart, 0.5, 2);
    ASSERT_EQ(headless::ChartDoubleClick(h.panel(), chart), 0);
    EXPECT_EQ(headless::ChartShownPoints(h.panel(), chart), 100);
    int on = 0;
    GetChartAttribute(h.panel(), chart, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 1) << "autoscale was on before the zoom";
    headless::ChartShiftWheel(h.panel(), chart, 3);
    h.commit(PANEL_RAWPLOTXASIS, 1);  // another screen: shown whole
    EXPECT_EQ(headless::ChartShownPoints(h.panel(), chart), 1000);
    EXPECT_EQ(headless::ChartShiftWheel(h.panel(), PANEL_RAWTRACE1, 1), -1) << "not a chart";
}

// The user's wheel, drag, double click and the autoscale button on the
// headless face act on the chart's view as on screen.
TEST_F(ChartLegendTest, ChartOperationsOnTheHeadlessFace) {
    const int chart = PANEL_CHARTRAWDATA;
    startRawInSamples();
    h.commit(PANEL_RAWTRACE1, 1);
    for (double v : {0.98, 1.02, 1.0}) {
        feed(("D1,C1," + std::to_string(v)).c_str());
        feed("D1,C0,4");
    }
    double lo = 0, hi = 0;
    ASSERT_EQ(headless::ChartYRange(h.panel(), chart, &lo, &hi), 0);
    EXPECT_DOUBLE_EQ(lo, -1.0);
    EXPECT_DOUBLE_EQ(hi, 2.0);

    ASSERT_EQ(headless::ChartAutoscaleButton(h.panel(), chart), 0);
    EXPECT_EQ(h.intAttr(chart, ATTR_YMIN), -1) << "the program's own scale is untouched";
    int on = 0;
    GetChartAttribute(h.panel(), chart, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 1);
    headless::ChartYRange(h.panel(), chart, &lo, &hi);
    // 0.98 .. 1.02 and 5 % of their span each side; the hidden traces do not count.
    EXPECT_NEAR(lo, 0.978, 1e-9);
    EXPECT_NEAR(hi, 1.022, 1e-9);

    ASSERT_EQ(headless::ChartWheel(h.panel(), chart, 0.5, 2), 0);
    ASSERT_EQ(headless::ChartDrag(h.panel(), chart, 0.25), 0);
    GetChartAttribute(h.panel(), chart, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 0) << "zoom and pan end autoscale";
    ASSERT_EQ(headless::ChartDoubleClick(h.panel(), chart), 0);
    GetChartAttribute(h.panel(), chart, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 1) << "the double click autoscales again, as before the zoom";
    headless::ChartYRange(h.panel(), chart, &lo, &hi);
    EXPECT_NEAR(lo, 0.978, 1e-9);
    ASSERT_EQ(headless::ChartAutoscaleButton(h.panel(), chart), 0);  // off: the own scale
    headless::ChartYRange(h.panel(), chart, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, -1.0);
    EXPECT_DOUBLE_EQ(hi, 2.0);
    EXPECT_EQ(headless::ChartWheel(h.panel(), PANEL_RAWTRACE1, 0.5, 1), -1) << "not a chart";
}

}  // namespace

namespace files_test {
namespace {

// The live stream's last values must not stand as the first point of a
// played file: before, the first sample period of the file repeated them (a
// stale marker at -1, or the live pressure) as a spike at the start.
TEST_F(PlaybackFixture, PlaybackStartsWithoutTheLiveStreamsLastPoint) {
    rawChart.traceSelection[0] = {1, 1};
    rawChart.traceSelection[1] = {1, 6};  // the file has no water temperature
    ChartStateToChange().plotSource = 0;
    RawDataPlot("D1,C1,+0.5");
    RawDataPlot("D1,C0,4");
    RawDataPlot("D1,C0,4");  // now stale: both traces hold the marker -1
    ChartStateToChange().plotSource = 1;
    const std::string path = dir.file("played.csv");
    WriteAll(path, FileHeader('1', 4) + DataLines(4, 4));
    open(path);
    const auto& points = headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA);
    for (int i = 0; i < 10 && points.size() < 3 * 8; ++i) tick();
    ASSERT_GE(points.size(), 3u * 8u);
    // Sample period 0 plots what came before it: nothing from the file.
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(std::isnan(points[n][0])) << "point " << n;
        EXPECT_TRUE(std::isnan(points[n][1])) << "point " << n;
    }
    EXPECT_NEAR(points[8][0], 1.0, 1e-4) << "then the file's pressure";
    EXPECT_TRUE(std::isnan(points[8][1])) << "a trace whose data never came: no point";
}

}  // namespace
}  // namespace files_test
