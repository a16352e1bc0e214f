// The data-line parser and the raw chart: what each line plots and shows.
#include <cmath>

#include "charts/chart_state_owner.h"
#include "charts/line_fields.h"
#include "charts_fixture.h"

namespace {

using RawDataPlotTest = ChartsTest;

TEST_F(RawDataPlotTest, SamplePeriodsPlotCollectedValuesThenStaleMarkers) {
    // Selections as at start-up: choosing them on the rings would restart the
    // processing and so mark every trace stale before the first period.
    startRawInSamples();
    rawChart.traceSelection[0] = {1, 1};  // pressure
    rawChart.traceSelection[1] = {1, 6};  // water temperature
    ChartStateToChange().pressureRange = 1;

    feed("D1,C0,4");
    ASSERT_EQ(rawPoints().size(), 1u);
    for (double v : rawPoints()[0])
        EXPECT_TRUE(std::isnan(v)) << "first period: no value yet, no point";

    feed({"D1,C1,+1.00234", "D1,C6,+12.5", "D1,C0,4"});
    ASSERT_EQ(rawPoints().size(), 2u);
    EXPECT_DOUBLE_EQ(rawPoints()[1][0], 1.00234);
    EXPECT_DOUBLE_EQ(rawPoints()[1][1], 0.25);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 1.00234);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE2), 12.5);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE3), 0.0);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE4), 0.0);
    EXPECT_EQ(h.intVal(PANEL_STREAMSAMPLERATE), 4);
    EXPECT_EQ(streamSampleRate, 4);

    feed("D1,C0,4");
    ASSERT_EQ(rawPoints().size(), 3u);
    EXPECT_DOUBLE_EQ(rawPoints()[2][0], 1.00234);
    EXPECT_DOUBLE_EQ(rawPoints()[2][1], 0.25);
    for (int c : {PANEL_RAWVALUE1, PANEL_RAWVALUE2, PANEL_RAWVALUE3, PANEL_RAWVALUE4})
        EXPECT_DOUBLE_EQ(h.doubleVal(c), 0.0);

    feed("D1,C0,4");
    // Traces whose data came and stopped: the stale marker. Traces 3 and 4
    // never got any (and carry none): no point.
    EXPECT_DOUBLE_EQ(rawPoints()[3][0], -1.0);
    EXPECT_DOUBLE_EQ(rawPoints()[3][1], -1.0);
    EXPECT_TRUE(std::isnan(rawPoints()[3][2]));
    EXPECT_TRUE(std::isnan(rawPoints()[3][3]));
}

TEST_F(RawDataPlotTest, RepetitionsPerSamplePeriod) {
    struct Case {
        const char* line;
        int seconds;  // points in seconds mode
        int rate;     // streamSampleRate afterwards
    } cases[] = {
        {"D1,C0,1", 32, 1},
        {"D1,C0,4", 8, 4},
        {"D1,C0,32", 1, 32},
        {"D1,C0,64", 0, 64},
        {"D1,C0,0", 0, 0},
        {"D1,C0,0.5", 0, 0},
        {"D1,C0,-4", 0, -4},
        {"D1,C0,16", 2, 16},
        // Rates that do not divide 32: integer division, the rate truncated.
        {"D1,C0,3", 10, 3},
        {"D1,C0,5", 6, 5},
        {"D1,C0,12", 2, 12},
        {"D1,C0,33", 0, 33},
        {"D1,C0,2.9", 16, 2},
        {"D1,C0,-3", 0, -3},
    };
    h.commit(PANEL_RAWSTARTSTOP, 1);
    h.commit(PANEL_PROCESSEDSTARTSTOP, 1);
    for (int inSeconds : {1, 0}) {
        h.commit(PANEL_RAWPLOTXASIS, inSeconds ? 3 : 0);
        for (const Case& c : cases) {
            ClearStripChart(h.panel(), PANEL_CHARTRAWDATA);
            ClearStripChart(h.panel(), PANEL_CHARTPROCESSEDDATA);
            feed(c.line);
            const size_t want = inSeconds ? c.seconds : 1;
            EXPECT_EQ(rawPoints().size(), want) << c.line << " seconds mode " << inSeconds;
            EXPECT_EQ(processedPoints().size(), want) << c.line << " seconds mode " << inSeconds;
            EXPECT_EQ(streamSampleRate, c.rate) << c.line;
            if (c.rate >= 0) {  // the display's range stops at 0
                EXPECT_EQ(h.intVal(PANEL_STREAMSAMPLERATE), c.rate) << c.line;
            }
        }
    }
}

TEST_F(RawDataPlotTest, NoPlotStillRunsDisplaysAndStaleHandling) {
    h.commit(PANEL_RAWSTARTSTOP, 1);
    h.commit(PANEL_RAWTRACE1, 1);
    feed({"D1,C0,64", "D1,C1,+2.5", "D1,C0,64"});
    EXPECT_TRUE(rawPoints().empty());
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 2.5);
    feed("D1,C0,64");  // no value in between: the display falls to 0, the trace to -1
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 0.0);
    EXPECT_DOUBLE_EQ(rawChart.rawPlotValues[0], -1.0);
}

TEST_F(RawDataPlotTest, ScalingByRangeAndTemperatures) {
    startRawInSamples();
    h.commit(PANEL_RAWTRACE1, 1);  // (1, 1)
    h.commit(PANEL_RAWTRACE2, 3);  // (1, 6)
    h.commit(PANEL_RAWTRACE3, 2);  // (1, 4)
    struct Case {
        int range;
        double pressure;  // plotted value of +1.00234
    } cases[] = {{1, 1.00234}, {3, 1.00234 / 3}, {10, 1.00234 / 10}, {7, 1.00234}};
    for (const Case& c : cases) {
        ChartStateToChange().pressureRange = c.range;
        ClearStripChart(h.panel(), PANEL_CHARTRAWDATA);
        feed({"D1,C1,+1.00234", "D1,C6,+25.0", "D1,C4,-10", "D1,C0,1"});
        ASSERT_EQ(rawPoints().size(), 1u);
        EXPECT_DOUBLE_EQ(rawPoints()[0][0], c.pressure) << "range " << c.range;
        EXPECT_DOUBLE_EQ(rawPoints()[0][1], 0.5) << "range " << c.range;
        EXPECT_DOUBLE_EQ(rawPoints()[0][2], -0.2) << "range " << c.range;
        EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 1.00234);
        EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE2), 25.0);
    }
}

TEST_F(RawDataPlotTest, ExternalDevicesIncludingTwoDigitNumbers) {
    startRawInSamples();
    ChartStateToChange().pressureRange = 10;
    h.commit(PANEL_RAWTRACE1, 4);   // device 2
    h.commit(PANEL_RAWTRACE2, 12);  // device 10
    h.commit(PANEL_RAWTRACE3, 18);  // device 16
    h.commit(PANEL_RAWTRACE4, 12);  // device 10 again: both traces get it
    feed({"D2,C1,+3.5", "D10,C1,+1.00234", "D16,C1,-0.5", "D2,C4,+25.0", "D1,C0,1"});
    ExpectPoint(rawPoints().back(), {0.35, 0.100234, -0.05, 0.100234}, "external devices");
    // An external device's temperature is scaled by the range and feeds no trace.
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 3.5);
    // A malformed line reads as device 0, channel 0 and feeds traces set to none.
    h.commit(PANEL_RAWTRACE4, 0);
    feed({"DX,CY,7", "D1,C0,1"});
    EXPECT_DOUBLE_EQ(rawPoints().back()[3], 0.7);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE4), 7.0);
}

TEST_F(RawDataPlotTest, DateTimeAndRateFollowWhilePlottingIsOff) {
    h.commit(PANEL_RAWTRACE1, 1);
    // The time line clears both charts only while the time-tag reset is on.
    for (int reset : {1, 0}) {
        SCOPED_TRACE(reset);
        h.commit(PANEL_TIMETAGRESETPLOT, reset);
        PlotStripChart(h.panel(), PANEL_CHARTRAWDATA, rawChart.rawPlotValues, 4);
        const int rawClears = headless::ChartClears(h.panel(), PANEL_CHARTRAWDATA);
        const int procClears = headless::ChartClears(h.panel(), PANEL_CHARTPROCESSEDDATA);

        feed({"D1,C8,2024-05-17", "D1,C9,12:30:05\r\n", "D1,C0,8", "D1,C1,+1.5", "D1,C0,8"});
        EXPECT_EQ(h.textVal(PANEL_DATEDISPLAY), "2024-05-17");
        EXPECT_EQ(h.textVal(PANEL_TIMEDISPLAY), "12:30:05");
        EXPECT_EQ(h.intVal(PANEL_STREAMSAMPLERATE), 8);
        EXPECT_EQ(headless::ChartClears(h.panel(), PANEL_CHARTRAWDATA), rawClears + reset);
        EXPECT_EQ(headless::ChartClears(h.panel(), PANEL_CHARTPROCESSEDDATA), procClears + reset);
        EXPECT_EQ(rawPoints().size(), reset ? 0u : 1u);  // the point from before, unless cleared
        EXPECT_TRUE(std::isnan(rawChart.rawPlotValues[0]));  // values are not collected
        EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 0.0);
        feed({"D1,C8,", "D1,C9,"});
    }

    // Short and over-long texts; nothing is read past the end of the line.
    feed({"D1,C8,2024", "D1,C9,12:30:05.123"});
    EXPECT_EQ(h.textVal(PANEL_DATEDISPLAY), "2024");
    EXPECT_EQ(h.textVal(PANEL_TIMEDISPLAY), "12:30:05");
    feed({"D1,C8", "D1,C9,"});
    EXPECT_EQ(h.textVal(PANEL_DATEDISPLAY), "");
    EXPECT_EQ(h.textVal(PANEL_TIMEDISPLAY), "");
}

TEST_F(RawDataPlotTest, NewRateRestartsProcessingAfterPlottingTheOldValues) {
    startRawInSamples();
    h.commit(PANEL_RAWTRACE1, 1);
    h.commit(PANEL_PROCESSEDTRACE1, 1);  // water depth
    h.commit(PANEL_PROCESSEDSTARTSTOP, 1);
    feed({"D1,C0,4", "D1,C1,+1.00234", "D1,C0,4"});
    feed({"D1,C1,+1.00234", "D1,C0,8"});  // a new rate: plotted with the old values first
    ASSERT_EQ(processedPoints().size(), 3u);
    EXPECT_NEAR(processedPoints()[2][0], 9.9717393964, 1e-9);
    // Traces 2 to 4 carry no data: no point, not the marker.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(std::isnan(processedPoints()[2][i]));
    EXPECT_EQ(rawChart.processedRate, 8);
    feed("D1,C0,8");  // the restart marked every trace stale
    EXPECT_DOUBLE_EQ(processedPoints()[3][0], -5.0) << "after the restart";
}

TEST(DataLineFields, SafeFixedPositionReading) {
    EXPECT_EQ(DataLineInt("D1,C1,+1", 1), 1);
    EXPECT_EQ(DataLineInt("D1", 4), 0);  // past the end
    EXPECT_EQ(DataLineInt("D1,C-", 4), 0);
    EXPECT_EQ(DataLineInt("D1,C0, -12x", 6), -12);
    EXPECT_EQ(DataLineInt("D1,C0,99999999999", 6), 2147483647);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,+1.00234\r", 6), 1.00234);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,-.5", 6), -0.5);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,2.5e2", 6), 250.0);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,+-1", 6), 0.0);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,nan", 6), 0.0);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,inf", 6), 0.0);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1,C1,", 6), 0.0);
    EXPECT_DOUBLE_EQ(DataLineDouble("D1", 6), 0.0);
    EXPECT_TRUE(std::isfinite(DataLineDouble("D1,C1,1e999", 6)));
    EXPECT_EQ(PlotRepetitions(1e300, 1), 0);
    EXPECT_EQ(PlotRepetitions(NAN, 1), 0);
    EXPECT_LE(PlotRepetitions(-1.0, 1), 0);  // plots nothing
}

}  // namespace
