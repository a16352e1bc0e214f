// The sea model: the dispersion solution, the pressure response, and the
// surface the program should read back from the pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/sea.h"

namespace {

TEST(SimSea, WaveNumberSolvesTheDispersionRelation) {
    for (double period : {2.0, 5.0, 10.0, 30.0})
        for (double depth : {0.5, 10.0, 20.0, 5000.0}) {
            const double omega = 2 * std::numbers::pi / period;
            const double k = sim::WaveNumber(omega, depth);
            EXPECT_NEAR(sim::kGravity * k * std::tanh(k * depth), omega * omega,
                        1e-12 * omega * omega)
                << period << " s over " << depth << " m";
        }
    // Limits: deep water k = omega^2 / g; shallow water k = omega / sqrt(g h).
    const double omega = 2 * std::numbers::pi / 5.0;
    EXPECT_NEAR(sim::WaveNumber(omega, 5000.0), omega * omega / sim::kGravity, 1e-12);
    EXPECT_NEAR(sim::WaveNumber(0.01, 1.0), 0.01 / std::sqrt(sim::kGravity), 1e-7);
    // 5 s over 10 m: the wavelength the program's search approaches (36.57 m).
    EXPECT_NEAR(2 * std::numbers::pi / sim::WaveNumber(omega, 10.0), 36.56, 0.05);
}

TEST(SimSea, SurfaceComesBackFromThePressureWithTheLinearResponse) {
    sim::SeaConfig c;
    c.depth = 8.0;
    c.sensorHeight = 2.0;
    c.tideAmplitude = 0.0;
    c.waves = {{0.4, 6.0, 0.3}};
    const sim::Sea sea(c);
    const double k = sea.components()[0].k;
    const double response = std::cosh(k * 2.0) / std::cosh(k * 10.0);
    for (double t = 0; t < 12; t += 0.37) {
        const double head = sea.pressureBar(t) * sim::kMetresPerBar;
        const double surface = (head - c.depth) / response;
        EXPECT_NEAR(surface, sea.eta(t), 1e-9);
        EXPECT_NEAR(sea.depthOverSensor(t), c.depth + sea.eta(t), 1e-12);
    }
}

TEST(SimSea, TideAddsToTheDepthAndRunsFasterOnRequest) {
    sim::SeaConfig c;
    c.waves.clear();
    c.tideAmplitude = 1.5;
    c.tidePeriod = 40000.0;
    c.tideSpeed = 100.0;
    const sim::Sea sea(c);
    EXPECT_NEAR(sea.pressureBar(0.0) * sim::kMetresPerBar, c.depth + 1.5, 1e-12);
    EXPECT_NEAR(sea.pressureBar(200.0) * sim::kMetresPerBar, c.depth - 1.5, 1e-9);  // half a tide
}

TEST(SimSea, RandomSeaIsSeededAndHasItsSignificantHeight) {
    sim::SeaConfig c;
    c.randomSea = true;
    c.tideAmplitude = 0.0;
    c.significantHeight = 2.0;
    c.peakPeriod = 9.0;
    c.seed = 7;
    const sim::Sea a(c), b(c);
    c.seed = 8;
    const sim::Sea other(c);
    EXPECT_EQ(a.eta(123.4), b.eta(123.4));
    EXPECT_NE(a.eta(123.4), other.eta(123.4));
    double m0 = 0;
    for (const auto& comp : a.components()) m0 += comp.amplitude * comp.amplitude / 2;
    EXPECT_NEAR(4 * std::sqrt(m0), 2.0, 0.2);  // Hs = 4 sqrt(m0), most of the spectrum kept
}

}  // namespace
