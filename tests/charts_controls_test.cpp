// The controls of both charts: what each sets on the charts and in the state.
#include "base/help.h"
#include "charts/chart_state_owner.h"
#include "charts_fixture.h"

namespace {

using ChartControlsTest = ChartsTest;

// Both charts, in the order the loops below check them; a single x-axis, plot-source or plotting
// control is expected to set the two alike.
constexpr int kCharts[] = {PANEL_CHARTRAWDATA, PANEL_CHARTPROCESSEDDATA};

// Each x-axis mode sets points per screen, x gain, axis name and precision on both charts. In the
// seconds modes the gain of 0.03125 s per point makes 320 points span 10 s, 1920 points 60 s and
// 9600 points 300 s. Modes 0 to 2 count samples with a gain of 1.
TEST_F(ChartControlsTest, XAxisModes) {
    struct Case {
        int mode, points;
        double gain;
        const char* name;
        int precision, inSeconds;
    } cases[] = {
        {0, 100, 1.0, "Samples Number", 0, 0},  {1, 1000, 1.0, "Sample Number", 0, 0},
        {2, 10000, 1.0, "Sample Number", 0, 0}, {3, 320, 0.03125, "Seconds", 1, 1},
        {4, 1920, 0.03125, "Seconds", 0, 1},    {5, 9600, 0.03125, "Seconds", 0, 1},
    };
    for (const Case& c : cases) {
        // The offset is set to 7 before each commit so that the zero expected below proves the
        // commit reset it, rather than passing on a default of zero.
        for (int chart : kCharts) SetCtrlAttribute(h.panel(), chart, ATTR_XAXIS_OFFSET, 7.0);
        h.commit(PANEL_RAWPLOTXASIS, c.mode);
        for (int chart : kCharts) {
            EXPECT_EQ(h.intAttr(chart, ATTR_POINTS_PER_SCREEN), c.points) << c.mode;
            EXPECT_DOUBLE_EQ(h.doubleAttr(chart, ATTR_XAXIS_GAIN), c.gain) << c.mode;
            EXPECT_EQ(h.textAttr(chart, ATTR_XNAME), c.name) << c.mode;
            EXPECT_EQ(h.intAttr(chart, ATTR_XPRECISION), c.precision) << c.mode;
            EXPECT_DOUBLE_EQ(h.doubleAttr(chart, ATTR_XAXIS_OFFSET), 0.0) << c.mode;
        }
        // Only modes 3 to 5 leave the state in seconds.
        EXPECT_EQ(xAxisInSeconds, c.inSeconds) << c.mode;
    }
}

// Mode 3 draws 1/32 s per point, so one 4 Hz sample period of 0.25 s spans 8 points once the
// sample-period line "D1,C0,4" arrives.
TEST_F(ChartControlsTest, ModeFourHzStreamInSecondsModeDrawsEightPointsPerPeriod) {
    h.commit(PANEL_RAWPLOTXASIS, 3);
    h.commit(PANEL_RAWSTARTSTOP, 1);
    feed("D1,C0,4");
    EXPECT_EQ(rawPoints().size(), 8u);
}

// The two range fields get different codes (1 and 3) so each switch can be traced to the range it
// took.
TEST_F(ChartControlsTest, PlotSourceTakesTheRangeAndEmptiesChartsAndDisplays) {
    ChartStateToChange().instrumentPressureRange = 1;
    ChartStateToChange().filePressureRange = 3;
    startRawInSamples();
    h.commit(PANEL_RAWTRACE1, 1);
    // A date line, a time line, a sample-period line, a channel 1 reading and a closing period
    // line give the raw chart at least one point and fill the date, time and rate displays that
    // the switch must empty.
    feed({"D1,C8,2024-05-17", "D1,C9,12:30:05", "D1,C0,4", "D1,C1,+1.5", "D1,C0,4"});
    ASSERT_FALSE(rawPoints().empty());

    h.commit(PANEL_PLOTSOURCESELECT, 1);
    EXPECT_EQ(plotSource, 1);
    EXPECT_EQ(pressureRange, 3);
    for (int chart : kCharts) {
        EXPECT_DOUBLE_EQ(h.doubleAttr(chart, ATTR_YAXIS_GAIN), 3.0);
        EXPECT_DOUBLE_EQ(h.doubleAttr(chart, ATTR_XAXIS_OFFSET), 0.0);
        EXPECT_TRUE(headless::ChartPoints(h.panel(), chart).empty());
    }
    EXPECT_EQ(streamSampleRate, 0);
    EXPECT_EQ(h.intVal(PANEL_STREAMSAMPLERATE), 0);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_RAWVALUE1), 0.0);
    EXPECT_EQ(h.textVal(PANEL_DATEDISPLAY), "");
    EXPECT_EQ(h.textVal(PANEL_TIMEDISPLAY), "");
    EXPECT_EQ(processing.tideInitPending, 1);
    // After the switch the same +1.5 reading plots as 0.5. That is consistent with scaling by the
    // file range of 3 now in effect.
    feed({"D1,C1,+1.5", "D1,C0,4"});
    EXPECT_DOUBLE_EQ(rawPoints().back()[0], 0.5);

    h.commit(PANEL_PLOTSOURCESELECT, 0);
    EXPECT_EQ(pressureRange, 1);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTRAWDATA, ATTR_YAXIS_GAIN), 1.0);
}

// Codes 1, 3 and 10 come back as their own gain; 0 and 30 fall back to the second argument.
TEST_F(ChartControlsTest, YAxisGainForEveryRangeCode) {
    EXPECT_DOUBLE_EQ(PressureRangeScale(1, 10.0), 1.0);
    EXPECT_DOUBLE_EQ(PressureRangeScale(3, 10.0), 3.0);
    EXPECT_DOUBLE_EQ(PressureRangeScale(10, 10.0), 10.0);
    EXPECT_DOUBLE_EQ(PressureRangeScale(0, 10.0), 10.0);
    EXPECT_DOUBLE_EQ(PressureRangeScale(30, 10.0), 10.0);
    // Switching plotting on sets it from the range in effect; off changes nothing.
    ChartStateToChange().pressureRange = 10;
    // Switching on with range 10 sets both charts to a gain of 10. Switching off after the range
    // became 3 must leave that 10 in place.
    h.commit(PANEL_RAWSTARTSTOP, 1);
    for (int chart : kCharts) EXPECT_DOUBLE_EQ(h.doubleAttr(chart, ATTR_YAXIS_GAIN), 10.0);
    ChartStateToChange().pressureRange = 3;
    h.commit(PANEL_RAWSTARTSTOP, 0);
    EXPECT_EQ(rawPlotOn, 0);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTRAWDATA, ATTR_YAXIS_GAIN), 10.0);
}

// A trace 3 item maps into traceSelection[2]. Items 1 to 3 are device 1, channels 1, 4 and 6. From
// item 4 on, the device is the item less 2 on channel 1, so 12 gives 10 and 18 gives 16. Item 0
// clears both to 0.
TEST_F(ChartControlsTest, RawTraceItems) {
    struct Case {
        int item, device, channel;
    } cases[] = {{1, 1, 1}, {2, 1, 4}, {3, 1, 6}, {4, 2, 1}, {12, 10, 1}, {18, 16, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        h.commit(PANEL_RAWTRACE3, c.item);
        EXPECT_EQ(rawChart.traceSelection[2].device, c.device) << c.item;
        EXPECT_EQ(rawChart.traceSelection[2].channel, c.channel) << c.item;
    }
    // An item below zero is refused, and the selection passed in keeps device 5.
    TraceSelection s{5, 1};
    EXPECT_FALSE(TraceSelectionForItem(-1, &s));
    EXPECT_EQ(s.device, 5);
    // A new selection restarts the processing.
    processing.tideInitPending = 0;
    h.commit(PANEL_RAWTRACE1, 1);
    EXPECT_EQ(processing.tideInitPending, 1);
}

// Mode 2 uses only the wave period entry. Mode 3 uses period, sensor height and wavelength. Modes
// 0 and 1 use none, and all three are dimmed.
TEST_F(ChartControlsTest, ProcessedModeDimsTheEntriesItDoesNotUse) {
    const int period[] = {PANEL_TRACE1WAVEPERIOD, PANEL_TRACE2WAVEPERIOD, PANEL_TRACE3WAVEPERIOD,
                          PANEL_TRACE4WAVEPERIOD};
    const int height[] = {PANEL_TRACE1SENSORDEPTH, PANEL_TRACE2SENSORDEPTH, PANEL_TRACE3SENSORDEPTH,
                          PANEL_TRACE4SENSORDEPTH};
    const int length[] = {PANEL_WAVELENGTH1, PANEL_WAVELENGTH2, PANEL_WAVELENGTH3,
                          PANEL_WAVELENGTH4};
    struct Case {
        int mode;
        bool periodDimmed, heightDimmed, lengthDimmed;
    } cases[] = {{2, false, true, true},
                 {3, false, false, false},
                 {0, true, true, true},
                 {1, true, true, true}};
    // PANEL_PROCESSEDTRACE1 + t relies on the four processed trace controls having consecutive
    // ids.
    for (int t = 0; t < 4; ++t) {
        for (const Case& c : cases) {
            // Primed with 1.0 so the -5.0 checked below shows the mode commit wrote the plot
            // value.
            processing.processedPlotValues[t] = 1.0;
            h.commit(PANEL_PROCESSEDTRACE1 + t, c.mode);
            EXPECT_EQ(processing.processMode[t], c.mode);
            EXPECT_DOUBLE_EQ(processing.processedPlotValues[t], -5.0);
            EXPECT_EQ(h.dimmed(period[t]), c.periodDimmed)
                << "trace " << t + 1 << " mode " << c.mode;
            EXPECT_EQ(h.dimmed(height[t]), c.heightDimmed)
                << "trace " << t + 1 << " mode " << c.mode;
            EXPECT_EQ(h.dimmed(length[t]), c.lengthDimmed)
                << "trace " << t + 1 << " mode " << c.mode;
        }
    }
}

// Switching processing on empties both charts and the stream rate. Switching off keeps the plotted
// points and the rate but still requests a new tide start.
TEST_F(ChartControlsTest, ProcessingSwitchClearsOnlyWhenSwitchedOn) {
    // One point in each chart, so emptying is visible.
    for (int chart : kCharts) PlotStripChart(h.panel(), chart, rawChart.rawPlotValues, 4);
    ChartStateToChange().streamSampleRate = 4;
    h.commit(PANEL_PROCESSEDSTARTSTOP, 1);  // also while raw plotting is off
    EXPECT_TRUE(rawPoints().empty());
    EXPECT_TRUE(processedPoints().empty());
    EXPECT_EQ(streamSampleRate, 0);
    for (int chart : kCharts) PlotStripChart(h.panel(), chart, rawChart.rawPlotValues, 4);
    ChartStateToChange().streamSampleRate = 4;
    processing.tideInitPending = 0;
    h.commit(PANEL_PROCESSEDSTARTSTOP, 0);
    EXPECT_EQ(processing.processingOn, 0);
    EXPECT_EQ(rawPoints().size(), 1u);
    EXPECT_EQ(processedPoints().size(), 1u);
    EXPECT_EQ(streamSampleRate, 4);
    EXPECT_EQ(processing.tideInitPending, 1);
}

// A key press shows the hint. Losing focus hides it and keeps the start-up period of 5.0. A commit
// stores the value and hides the hint. A sensor height commit also requests a new tide start.
TEST_F(ChartControlsTest, EntriesStoreTheirSettingAndShowTheHintWhileTyping) {
    const int period[] = {PANEL_TRACE1WAVEPERIOD, PANEL_TRACE2WAVEPERIOD, PANEL_TRACE3WAVEPERIOD,
                          PANEL_TRACE4WAVEPERIOD};
    const int height[] = {PANEL_TRACE1SENSORDEPTH, PANEL_TRACE2SENSORDEPTH, PANEL_TRACE3SENSORDEPTH,
                          PANEL_TRACE4SENSORDEPTH};
    for (int t = 0; t < 4; ++t) {
        // Mode 3 enables both entries; in the other modes at least one of them is dimmed.
        h.commit(PANEL_PROCESSEDTRACE1 + t, 3);  // both entries enabled
        h.keyPress(period[t]);
        EXPECT_TRUE(h.visible(PANEL_PROCESSHINT));
        h.lostFocus(period[t]);  // clicking elsewhere changes nothing
        EXPECT_FALSE(h.visible(PANEL_PROCESSHINT));
        EXPECT_DOUBLE_EQ(wavePeriod[t], 5.0);

        h.keyPress(height[t]);
        EXPECT_TRUE(h.visible(PANEL_PROCESSHINT));
        processing.tideInitPending = 0;
        h.commit(height[t], 2.5 + t);
        EXPECT_FALSE(h.visible(PANEL_PROCESSHINT));
        EXPECT_DOUBLE_EQ(sensorHeight[t], 2.5 + t);
        EXPECT_EQ(processing.tideInitPending, 1);

        h.commit(period[t], 8.0 + t);
        EXPECT_DOUBLE_EQ(wavePeriod[t], 8.0 + t);
    }
    // The switch is checked only for being nonzero.
    h.commit(PANEL_FRESHSALTWATER, 1);
    EXPECT_NE(processing.freshWater, 0);
}

// A right-click on each listed control must open exactly one popup holding that topic's title and
// text. Several controls share a topic, such as traces 1 and 4.
TEST_F(ChartControlsTest, RightClicksShowHelpAndChangeNothing) {
    struct Case {
        int control;
        HelpTopic topic;
    } cases[] = {
        {PANEL_PLOTSOURCESELECT, HELP_PLOT_SOURCE},
        {PANEL_RAWSTARTSTOP, HELP_START_STOP_PLOTING},
        {PANEL_RAWTRACE1, HELP_TRACE1_4},
        {PANEL_RAWTRACE4, HELP_TRACE1_4},
        {PANEL_RAWPLOTXASIS, HELP_X_AXIS},
        {PANEL_TIMETAGRESETPLOT, HELP_TIME_TAG_RESET},
        {PANEL_CHARTRAWDATA, HELP_CHART_RAW_DATA},
        {PANEL_PROCESSEDSTARTSTOP, HELP_PROCESSING_PRESSURE},
        {PANEL_PROCESSEDTRACE2, HELP_PROCESSING_PRESSURE},
        {PANEL_FRESHSALTWATER, HELP_FRESH_OR_SALT},
        {PANEL_TRACE3WAVEPERIOD, HELP_ENTER_WAVE_PERIOD},
        {PANEL_TRACE1SENSORDEPTH, HELP_ENTER_SENSOR_HEIGHT},
        {PANEL_CHARTPROCESSEDDATA, HELP_PROCESS_RAW_DATA},
    };
    // Nonzero rate and cleared tide flag, so any state change by a right-click would show in the
    // checks after the loop.
    ChartStateToChange().streamSampleRate = 4;
    processing.tideInitPending = 0;
    for (const Case& c : cases) {
        // Cleared before each click so the count of one belongs to this control alone.
        headless::ClearPopups();
        h.rightClick(c.control);
        ASSERT_EQ(headless::Popups().size(), 1u) << HelpTitle(c.topic);
        EXPECT_EQ(headless::Popups()[0].title, HelpTitle(c.topic));
        EXPECT_EQ(headless::Popups()[0].text, HelpText(c.topic));
    }
    EXPECT_EQ(streamSampleRate, 4);
    EXPECT_EQ(processing.tideInitPending, 0);
    EXPECT_EQ(rawPlotOn, 0);
    EXPECT_EQ(processing.processingOn, 0);
    EXPECT_EQ(rawChart.traceSelection[0].device, 0);
}

}  // namespace
