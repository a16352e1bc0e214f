// Pressure processing: water depth, tide level, wave surface and the restart.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "charts/chart_state_owner.h"
#include "charts_fixture.h"
#include "platform/platform.h"

namespace {

class ProcessingTest : public ChartsTest {
protected:
    // Raw trace `trace` on the Kelvara's pressure, processed in `mode`, plotting
    // and processing on, a stream of `rate` Hz announced.
    void start(int trace, int mode, int rate) {
        startRawInSamples();
        h.commit(PANEL_RAWTRACE1 + trace, 1);
        h.commit(PANEL_PROCESSEDTRACE1 + trace, mode);
        h.commit(PANEL_PROCESSEDSTARTSTOP, 1);
        feed(("D1,C0," + std::to_string(rate)).c_str());
    }
    void pressure(double bar) {
        char line[40];
        std::snprintf(line, sizeof line, "D1,C1,%.17g", bar);  // read back exactly
        feed(line);
    }
};

TEST(WaveLength, TenHalvingsOfTheDispersionRelation) {
    struct Case {
        double period, depth, length;
    } cases[] = {
        {5.0, 10.0, 36.572265625}, {10.0, 10.0, 91.748046875}, {30.0, 5000.0, 999.072265625},
        {5.0, 0.0, 0.048828125},   {5.0, -3.0, 0.048828125},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WaveLengthFor(c.period, c.depth), c.length)
            << c.period << " s over " << c.depth << " m";
}

TEST_F(ProcessingTest, WaterDepthSaltAndFreshWithPlotDivisor) {
    start(0, 1, 4);
    struct Case {
        int fresh, range;
        double depth, plotted;
    } cases[] = {
        {0, 1, 9.9717393964, 9.9717393964},     {1, 1, 10.2210213544, 10.2210213544},
        {0, 3, 9.9717393964, 9.9717393964 / 3}, {0, 10, 9.9717393964, 0.99717393964},
        {0, 5, 9.9717393964, 0.99717393964},
    };
    for (const Case& c : cases) {
        h.commit(PANEL_FRESHSALTWATER, c.fresh);
        ChartStateToChange().pressureRange = c.range;
        feed({"D1,C1,+1.00234", "D1,C0,4"});
        EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE1), c.depth, 1e-9) << c.fresh << c.range;
        feed("D1,C0,4");  // plots what the line before collected
        EXPECT_NEAR(processedPoints().back()[0], c.plotted, 1e-9) << c.fresh << c.range;
        EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_PROCESSEDVALUE1), 0.0);
    }
}

TEST_F(ProcessingTest, SetUpWeightsAndTheDroppedFirstSample) {
    ChartStateToChange().wavePeriod[2] = 10.0;
    start(0, 2, 4);
    h.commit(PANEL_PROCESSEDTRACE2, 3);  // another trace on waves: its own set-up
    h.commit(PANEL_RAWTRACE2, 1);
    pressure(1.0);  // set-up: dropped by both
    EXPECT_EQ(processing.tideInitPending, 0);
    EXPECT_EQ(processing.waveInitPending, 0);
    EXPECT_DOUBLE_EQ(processing.tide[0].samples, 40.0);
    EXPECT_DOUBLE_EQ(processing.tide[0].countdown, 40.0);
    EXPECT_DOUBLE_EQ(processing.tide[2].samples, 80.0);  // every trace, whatever its mode
    EXPECT_DOUBLE_EQ(processing.tide[0].alpha, 0.9975);
    EXPECT_DOUBLE_EQ(processing.tide[0].beta, 0.0025);
    EXPECT_DOUBLE_EQ(processing.wave[1].alpha, 0.99375);
    EXPECT_DOUBLE_EQ(processing.wave[1].beta, 0.00625);
    EXPECT_DOUBLE_EQ(processing.tide[0].level, 0.0);
    pressure(1.0);
    EXPECT_DOUBLE_EQ(processing.tide[0].countdown, 39.0);
    EXPECT_DOUBLE_EQ(processing.wave[1].countdown, 39.0);
    EXPECT_TRUE(h.visible(PANEL_TIDEAVERAGING));
    EXPECT_TRUE(h.visible(PANEL_WAVEAVERAGING));
}

// Until a sample-period line brings a rate above 0 every tide and wave sample
// is dropped: a rate of 0 or a negative one ("D1,C0,-4") sets nothing up.
TEST_F(ProcessingTest, NothingIsSetUpWithoutARate) {
    start(0, 2, 4);
    h.commit(PANEL_PROCESSEDTRACE2, 3);
    h.commit(PANEL_RAWTRACE2, 1);
    for (const char* noRate : {"D1,C0,0", "D1,C0,-4"}) {
        h.commit(PANEL_PROCESSEDSTARTSTOP, 1);  // sets the rate back to 0
        feed(noRate);
        for (int n = 0; n < 5; ++n) pressure(1.0);
        EXPECT_EQ(processing.tideInitPending, 1) << noRate;
        EXPECT_EQ(processing.waveInitPending, 1) << noRate;
        feed("D1,C0,2");
        pressure(1.0);
        EXPECT_EQ(processing.tideInitPending, 0) << noRate;
        EXPECT_DOUBLE_EQ(processing.tide[0].samples, 20.0) << noRate;
        EXPECT_DOUBLE_EQ(processing.wave[1].samples, 20.0) << noRate;
    }
}

TEST_F(ProcessingTest, TideAveragesTwoPeriodsThenFilters) {
    start(0, 2, 2);  // N = 5 * 2 * 2 = 20
    pressure(1.0);   // set-up
    double sum = 0.0;
    for (int n = 0; n < 20; ++n) {
        const double bar = 1.0 + 0.01 * n;
        pressure(bar);
        sum += bar * kSaltWaterMetresPerBar;
        if (n < 19) {
            EXPECT_TRUE(h.visible(PANEL_TIDEAVERAGING)) << n;
        }
    }
    EXPECT_FALSE(h.visible(PANEL_TIDEAVERAGING));
    EXPECT_DOUBLE_EQ(processing.tide[0].level, sum / 20);
    // During the averaging nothing is output: the trace keeps -5 from the mode change.
    feed("D1,C0,2");
    EXPECT_DOUBLE_EQ(processedPoints().back()[0], -5.0);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_PROCESSEDVALUE1), 0.0);

    pressure(2.0);
    const double want = 0.995 * (sum / 20) + 0.005 * 2.0 * kSaltWaterMetresPerBar;  // N = 20
    EXPECT_NEAR(processing.tide[0].level, want, 1e-12);
    feed("D1,C0,2");
    EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE1), want, 1e-12);
}

TEST_F(ProcessingTest, FractionalAveragingLength) {
    ChartStateToChange().wavePeriod[0] = 5.3;
    start(0, 2, 2);  // N = 21.2
    pressure(1.0);
    double sum = 0.0;
    for (int n = 0; n < 21; ++n) {
        pressure(1.0 + 0.001 * n);
        sum += (1.0 + 0.001 * n) * kSaltWaterMetresPerBar;
    }
    EXPECT_GT(processing.tide[0].countdown, 0.0);  // 0.2 left
    EXPECT_TRUE(h.visible(PANEL_TIDEAVERAGING));
    pressure(1.5);
    sum += 1.5 * kSaltWaterMetresPerBar;
    EXPECT_FALSE(h.visible(PANEL_TIDEAVERAGING));
    EXPECT_NEAR(processing.tide[0].level, sum / 21.2, 1e-12);
}

TEST_F(ProcessingTest, WaveAveragingSetsTheWavelengthThenCorrectsTheSurface) {
    start(1, 3, 4);                                    // trace 2, N = 40
    const double bar = 10.0 / kSaltWaterMetresPerBar;  // 10 m over the sensor
    pressure(bar);                                     // set-up
    for (int n = 0; n < 39; ++n) pressure(bar);
    EXPECT_TRUE(h.visible(PANEL_WAVEAVERAGING));
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_WAVELENGTH2), 0.0);
    ChartStateToChange().sensorHeight[1] = 0.0;  // read at the end of the averaging: D = 10 m
    pressure(bar);
    EXPECT_FALSE(h.visible(PANEL_WAVEAVERAGING));
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_WAVELENGTH2), 36.572265625);
    const double k = 2 * Pi() / 36.572265625;
    EXPECT_DOUBLE_EQ(waveNumber[1], k);

    // Running: a sensor on the sea bed gives K = 1 / cosh(k D).
    const double h1 = 10.5;
    pressure(h1 / kSaltWaterMetresPerBar);
    const double mean = 0.99375 * 10.0 + 0.00625 * h1;
    const double K = 1.0 / std::cosh(k * mean);
    feed("D1,C0,4");
    EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE2), mean + (h1 - mean) / K, 1e-6);

    // A restart zeroes the wavelength displays and waits for a new set-up.
    h.commit(PANEL_FRESHSALTWATER, 0);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_WAVELENGTH2), 0.0);
    EXPECT_EQ(processing.waveInitPending, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rawChart.traceStale[i], 1);
}

// The wave surface once the averaging of a steady depth `depth` over the
// sensor has set the wavelength, for one depth `deviation` away from it: the
// mean depth over the sea bed D is the sensor height z plus the depth over the
// sensor, K = cosh(k z) / cosh(k D), and the surface is the running mean plus
// the deviation from it divided by K, at most ten times the deviation.
// Periods and rate keep N = 2 x period x 8 Hz a whole number.
TEST_F(ProcessingTest, WaveSurfaceOverASensorAboveTheSeaBedAndItsBound) {
    struct Case {
        double period, height, depth, deviation;
        double length;  // the wavelength shown (0: not checked)
        bool bounded;
    } cases[] = {
        {5.0, 4.0, 6.0, 0.5, 36.572265625, false},    // D = 10 m: 1/K about 2.3
        {5.0, 0.0, 10.0, -0.4, 36.572265625, false},  // on the sea bed: K = 1 / cosh(k D)
        {1.0, 10.0, 10.0, 0.3, 0.0, true},            // 1/K about 1e18
        {0.25, 1.0, 15.0, -0.3, 0.0, true},           // cosh(k D) beyond the doubles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ResetChartState();
        ChartStateToChange().wavePeriod[1] = c.period;
        ChartStateToChange().sensorHeight[1] = c.height;
        start(1, 3, 8);
        const double n = 2 * c.period * 8;
        const double bar = c.depth / kSaltWaterMetresPerBar;
        pressure(bar);  // set-up
        for (int i = 0; i < n; ++i) pressure(bar);
        ASSERT_FALSE(h.visible(PANEL_WAVEAVERAGING));
        if (c.length > 0) {
            EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_WAVELENGTH2), c.length);
        }

        const double h0 = bar * kSaltWaterMetresPerBar;  // the depth as the program reads it
        const double bar1 = (c.depth + c.deviation) / kSaltWaterMetresPerBar;
        const double h1 = bar1 * kSaltWaterMetresPerBar;
        pressure(bar1);
        const double mean = (4 * n - 1) / (4 * n) * h0 + 1 / (4 * n) * h1;
        double want = mean + 10 * (h1 - mean);
        if (!c.bounded) {
            const double k = 2 * std::numbers::pi / c.length;
            const double K = std::cosh(k * c.height) / std::cosh(k * (c.height + mean));
            ASSERT_LT(1 / K, 10.0);
            want = mean + (h1 - mean) / K;
        }
        feed("D1,C0,8");
        EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE2), want, 1e-9);
    }
}

// Only pressure is processed, and only while processing is on.
TEST_F(ProcessingTest, OnlyPressureIsProcessedAndOnlyWhileProcessingIsOn) {
    struct Case {
        int rawItem;  // 1 pressure, 2 sensor temperature, 3 water temperature
        int processing;
        bool processed;
    } cases[] = {{1, 1, true}, {2, 1, false}, {3, 1, false}, {1, 0, false}};
    start(0, 1, 4);  // water depth
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.rawItem << " processing " << c.processing);
        h.commit(PANEL_RAWTRACE1, c.rawItem);
        h.commit(PANEL_PROCESSEDSTARTSTOP, c.processing);
        processing.processedDisplayValues[0] = 0.0;
        feed({"D1,C0,4", "D1,C1,+1.00234", "D1,C4,+20.0", "D1,C6,+12.5"});
        EXPECT_EQ(processing.processedDisplayValues[0] != 0.0, c.processed);
        if (c.processing) {
            feed("D1,C0,4");
            EXPECT_NEAR(processedPoints().back()[0], c.processed ? 9.9717393964 : -5.0, 1e-9);
        }
    }
}

}  // namespace
