// What the charts tell the user beyond their points: the legend and the shown
// traces, the hint while nothing plots, no stale point when playback starts,
// and the chart's own y-axis operations on the headless face.
#include <cmath>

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
    EXPECT_EQ(Hint(h.panel()), "") << "no hint before any data line";
    feed("D1,C0,4");
    EXPECT_EQ(Hint(h.panel()), "Choose a trace's data and switch Plotting on");
    h.commit(PANEL_RAWTRACE1, 1);
    EXPECT_NE(Hint(h.panel()), "") << "plotting is still off";
    h.commit(PANEL_RAWSTARTSTOP, 1);
    EXPECT_EQ(Hint(h.panel()), "") << "gone as soon as something plots";
    feed({"D1,C1,+1.0", "D1,C0,4"});
    EXPECT_EQ(Hint(h.panel()), "");

    h.commit(PANEL_RAWTRACE1, 0);  // no trace's data: nothing plots again
    EXPECT_EQ(Hint(h.panel()), "") << "shown again only when the next line arrives";
    feed("D1,C0,4");
    EXPECT_NE(Hint(h.panel()), "");
    h.commit(PANEL_PLOTSOURCESELECT, 1);
    EXPECT_EQ(Hint(h.panel()), "") << "a new source: until its next line";
    h.commit(PANEL_PLOTSOURCESELECT, 0);
    h.commit(PANEL_RAWTRACE2, 3);
    feed("D1,C0,4");
    EXPECT_EQ(Hint(h.panel()), "") << "trace 2 plots";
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
    plotSource = 0;
    RawDataPlot("D1,C1,+0.5");
    RawDataPlot("D1,C0,4");
    RawDataPlot("D1,C0,4");  // now stale: both traces hold the marker -1
    plotSource = 1;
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
    EXPECT_DOUBLE_EQ(points[8][1], -1.0) << "a trace without values: the stale marker, as always";
}

}  // namespace
}  // namespace files_test
