// The simulated sea that the analysis is judged against: its pressure follows
// linear theory in the water the tide makes, and a JONSWAP sea keeps the
// variance of the Pierson-Moskowitz sea it reshapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/sea.h"

TEST(SeaTruth, WavePressureTravelsThroughTheWaterTheTideMakes) {
    sim::SeaConfig c;
    c.depth = 8.0;
    c.sensorHeight = 2.0;
    c.tideAmplitude = 1.5;
    c.tidePeriod = 40000.0;
    c.waves = {{0.4, 6.0, 0.3}};
    const sim::Sea sea(c);
    const double omega = 2 * std::numbers::pi / 6.0;
    for (double t : {0.0, 10000.0, 20000.0}) {  // high water, mid tide, low water
        for (double dt = 0; dt < 6; dt += 0.7) {
            const double h = c.depth + c.sensorHeight + sea.tide(t + dt);
            const double k = sim::WaveNumber(omega, h);
            const double response = std::cosh(k * c.sensorHeight) / std::cosh(k * h);
            const double head = sea.pressureBar(t + dt) * sim::kMetresPerBar;
            const double waves = sea.eta(t + dt) - sea.tide(t + dt);
            EXPECT_NEAR((head - c.depth - sea.tide(t + dt)) / response, waves, 1e-9);
        }
    }
}

TEST(SeaTruth, JonswapKeepsTheVarianceAndSharpensThePeak) {
    sim::SeaConfig c;
    c.randomSea = true;
    c.significantHeight = 2.0;
    c.peakPeriod = 10.0;
    const sim::Sea pm(c);
    c.peakEnhancement = 3.3;
    const sim::Sea jonswap(c);
    double pmVariance = 0, jVariance = 0, pmLargest = 0, jLargest = 0;
    for (const auto& x : pm.components())
        pmVariance += x.amplitude * x.amplitude / 2, pmLargest = std::max(pmLargest, x.amplitude);
    for (const auto& x : jonswap.components())
        jVariance += x.amplitude * x.amplitude / 2, jLargest = std::max(jLargest, x.amplitude);
    EXPECT_NEAR(jVariance, pmVariance, 1e-12 * pmVariance);
    EXPECT_GT(jLargest, 1.4 * pmLargest);
    for (size_t i = 0; i < pm.components().size(); ++i)  // the same frequencies and phases
        EXPECT_EQ(pm.components()[i].omega, jonswap.components()[i].omega);
}
