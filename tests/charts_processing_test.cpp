// Pressure processing: water depth, tide level, wave surface and the restart.
#include <cmath>
#include <cstdio>
#include <string>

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
        {5.0, 10.0, 36.572265625},   {10.0, 10.0, 91.748046875}, {30.0, 5000.0, 999.072265625},
        {5.0, 0.0, 0.048828125},     {5.0, -3.0, 0.048828125},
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
        {0, 1, 9.9717393964, 9.9717393964},   {1, 1, 10.2210213544, 10.2210213544},
        {0, 3, 9.9717393964, 9.9717393964 / 3}, {0, 10, 9.9717393964, 0.99717393964},
        {0, 5, 9.9717393964, 0.99717393964},
    };
    for (const Case& c : cases) {
        h.commit(PANEL_FRESHSALTWATER, c.fresh);
        pressureRange = c.range;
        feed({"D1,C1,+1.00234", "D1,C0,4"});
        EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE1), c.depth, 1e-9) << c.fresh << c.range;
        feed("D1,C0,4");  // plots what the line before collected
        EXPECT_NEAR(processedPoints().back()[0], c.plotted, 1e-9) << c.fresh << c.range;
        EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_PROCESSEDVALUE1), 0.0);
    }
}

TEST_F(ProcessingTest, SetUpWeightsAndTheDroppedFirstSample) {
    wavePeriod[2] = 10.0;
    start(0, 2, 4);
    h.commit(PANEL_PROCESSEDTRACE2, 3);  // another trace on waves: its own set-up
    h.commit(PANEL_RAWTRACE2, 1);
    pressure(1.0);  // set-up: dropped by both
    EXPECT_EQ(tideInitPending, 0);
    EXPECT_EQ(waveInitPending, 0);
    EXPECT_DOUBLE_EQ(tideSamples[0], 40.0);
    EXPECT_DOUBLE_EQ(tideCountdown[0], 40.0);
    EXPECT_DOUBLE_EQ(tideSamples[2], 80.0);  // every trace, whatever its mode
    EXPECT_DOUBLE_EQ(tideAlpha[0], 0.9975);
    EXPECT_DOUBLE_EQ(tideBeta[0], 0.0025);
    EXPECT_DOUBLE_EQ(waveAlpha[1], 0.99375);
    EXPECT_DOUBLE_EQ(waveBeta[1], 0.00625);
    EXPECT_DOUBLE_EQ(tideLevel[0], 0.0);
    pressure(1.0);
    EXPECT_DOUBLE_EQ(tideCountdown[0], 39.0);
    EXPECT_DOUBLE_EQ(waveCountdown[1], 39.0);
    EXPECT_TRUE(h.visible(PANEL_TIDEAVERAGING));
    EXPECT_TRUE(h.visible(PANEL_WAVEAVERAGING));
}

TEST_F(ProcessingTest, NothingIsSetUpWhileTheRateIsUnknown) {
    start(0, 2, 4);
    h.commit(PANEL_PROCESSEDSTARTSTOP, 1);  // sets the rate back to 0
    for (int n = 0; n < 5; ++n) pressure(1.0);
    EXPECT_EQ(tideInitPending, 1);
    feed("D1,C0,2");
    pressure(1.0);
    EXPECT_EQ(tideInitPending, 0);
    EXPECT_DOUBLE_EQ(tideSamples[0], 20.0);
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
    EXPECT_DOUBLE_EQ(tideLevel[0], sum / 20);
    // During the averaging nothing is output: the trace keeps -5 from the mode change.
    feed("D1,C0,2");
    EXPECT_DOUBLE_EQ(processedPoints().back()[0], -5.0);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_PROCESSEDVALUE1), 0.0);

    pressure(2.0);
    const double want = 0.995 * (sum / 20) + 0.005 * 2.0 * kSaltWaterMetresPerBar;  // N = 20
    EXPECT_NEAR(tideLevel[0], want, 1e-12);
    feed("D1,C0,2");
    EXPECT_NEAR(h.doubleVal(PANEL_PROCESSEDVALUE1), want, 1e-12);
}

TEST_F(ProcessingTest, FractionalAveragingLength) {
    wavePeriod[0] = 5.3;
    start(0, 2, 2);  // N = 21.2
    pressure(1.0);
    double sum = 0.0;
    for (int n = 0; n < 21; ++n) {
        pressure(1.0 + 0.001 * n);
        sum += (1.0 + 0.001 * n) * kSaltWaterMetresPerBar;
    }
    EXPECT_GT(tideCountdown[0], 0.0);  // 0.2 left
    EXPECT_TRUE(h.visible(PANEL_TIDEAVERAGING));
    pressure(1.5);
    sum += 1.5 * kSaltWaterMetresPerBar;
    EXPECT_FALSE(h.visible(PANEL_TIDEAVERAGING));
    EXPECT_NEAR(tideLevel[0], sum / 21.2, 1e-12);
}

TEST_F(ProcessingTest, WaveAveragingSetsTheWavelengthThenCorrectsTheSurface) {
    start(1, 3, 4);  // trace 2, N = 40
    const double bar = 10.0 / kSaltWaterMetresPerBar;  // 10 m over the sensor
    pressure(bar);                                      // set-up
    for (int n = 0; n < 39; ++n) pressure(bar);
    EXPECT_TRUE(h.visible(PANEL_WAVEAVERAGING));
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_WAVELENGTH2), 0.0);
    sensorHeight[1] = 0.0;  // read at the end of the averaging: D = 10 m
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
    EXPECT_EQ(waveInitPending, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(traceStale[i], 1);
}

TEST_F(ProcessingTest, TemperatureTracesAreNeverProcessed) {
    start(0, 1, 4);
    h.commit(PANEL_RAWTRACE1, 3);  // water temperature
    feed({"D1,C0,4", "D1,C6,+12.5", "D1,C0,4"});
    EXPECT_DOUBLE_EQ(processedPoints().back()[0], -5.0);
}

}  // namespace
