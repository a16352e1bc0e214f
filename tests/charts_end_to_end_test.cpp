// End to end on the headless face: the simulated Kelvara streams a known sea
// over the serial line; the program's processed traces must read it back.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "sim/state.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kRate = 4;  // Hz

struct Pair {
    double seaTime, truth, program;
};

std::string Series(const std::vector<Pair>& pairs, const char* truthName) {
    std::string out = "  sea time s | " + std::string(truthName) + " m | program m\n";
    char row[96];
    for (const Pair& p : pairs) {
        std::snprintf(row, sizeof row, "  %10.3f | %10.5f | %10.5f\n", p.seaTime, p.truth,
                      p.program);
        out += row;
    }
    return out;
}

class EndToEndCharts : public ::testing::Test {
protected:
    EndToEndCharts() { ResetChartState(); }

    // The simulator streams `sea` at kRate over the local port; raw trace 1 on
    // the Kelvara's pressure, processed trace 1 in `mode` with `period`.
    sim::Engine& start(const sim::SeaConfig& sea, int mode, double period) {
        sim::Config config;
        config.sampleRate = kRate;
        config.outputLocal = true;
        config.sea = sea;
        sim::Engine& engine = h.attachSimulator(config);
        h.openPort();
        h.commit(PANEL_RAWPLOTXASIS, 0);
        h.commit(PANEL_RAWSTARTSTOP, 1);
        h.commit(PANEL_RAWTRACE1, 1);
        h.commit(PANEL_PROCESSEDTRACE1, mode);
        h.commit(PANEL_TRACE1WAVEPERIOD, period);
        h.commit(PANEL_TRACE1SENSORDEPTH, sea.sensorHeight);
        h.commit(PANEL_PROCESSEDSTARTSTOP, 1);
        return engine;
    }

    // Runs `seconds` of virtual time; after each sample period has reached the
    // program, calls read(sample) once.
    template <typename Read>
    void run(sim::Engine& engine, double seconds, Read read) {
        const double step = 1.0 / (4 * kRate);
        unsigned long long seen = engine.state().samplePeriods;
        bool arrived = false;
        for (double t = 0; t < seconds; t += step) {
            h.advance(step);
            // One step after a sample period was taken its lines have been
            // handled, and the next period is still three steps away.
            if (arrived) read(engine.state().lastSample);
            arrived = engine.state().samplePeriods != seen;
            seen = engine.state().samplePeriods;
        }
    }

    KelvaraHarness h;
};

TEST_F(EndToEndCharts, WaveSurfaceReadsBackTheSimulatedSea) {
    sim::SeaConfig sea;
    sea.depth = 10.0;
    sea.sensorHeight = 10.0;
    sea.tideAmplitude = 0.0;
    sea.waves = {{0.30, 8.0, 0.4}};
    sim::Engine& engine = start(sea, 3, 8.0);

    std::vector<Pair> pairs;
    run(engine, 180.0, [&](const sim::State::Sample& s) {
        pairs.push_back({s.seaTime, s.depth, processing.processedDisplayValues[0]});
    });

    // The wavelength: within the last bracket of the ten halvings (1000 / 1024 m).
    const auto& wave = engine.state().sea.components().at(0);
    const double trueLength = 2 * Pi() / wave.k;
    const double bracket = 1000.0 / 1024.0;
    const double length = h.doubleVal(PANEL_WAVELENGTH1);
    ASSERT_NEAR(length, trueLength, bracket);

    // The surface: the pressure response factor of any wavelength in that
    // bracket, plus 1 cm for the running mean and the 5-decimal pressures.
    const double z = sea.sensorHeight, depth = sea.depth + sea.sensorHeight;
    auto response = [&](double l) {
        return std::cosh(2 * Pi() / l * z) / std::cosh(2 * Pi() / l * depth);
    };
    double worst = 0.0;
    for (double l : {trueLength - bracket, trueLength + bracket})
        worst = std::max(worst, std::fabs(response(trueLength) / response(l) - 1.0));
    const double tolerance = sea.waves[0].amplitude * worst + 0.01;

    // After set-up and the averaging of two wave periods (64 samples).
    ASSERT_GT(pairs.size(), 600u);
    double maxError = 0.0, uncorrected = 0.0;
    for (size_t n = 80; n < pairs.size(); ++n) {
        maxError = std::max(maxError, std::fabs(pairs[n].program - pairs[n].truth));
        uncorrected =
            std::max(uncorrected,
                     std::fabs(engine.state().sea.pressureHead(pairs[n].seaTime) - pairs[n].truth));
    }
    EXPECT_LE(maxError, tolerance)
        << "wavelength " << length << " m (true " << trueLength << " m)\n"
        << Series(pairs, "true surface");
    // The correction matters: the pressure alone misses the surface by far more.
    EXPECT_GT(uncorrected, 5 * tolerance);
}

TEST_F(EndToEndCharts, TideLevelFollowsTheSimulatedTide) {
    sim::SeaConfig sea;
    sea.tideAmplitude = 0.5;
    sea.tideSpeed = 20.0;  // a tide period of 37 minutes
    sim::Engine& engine = start(sea, 2, 8.0);

    // Steady state of the tide filter (weight 1 / 10N of each new depth, N two
    // wave periods of samples) on the tide's sinusoid.
    const double n = 2 * 8.0 * kRate;
    const double alpha = (10 * n - 1) / (10 * n), beta = 1 / (10 * n);
    const double omega = 2 * Pi() * sea.tideSpeed / sea.tidePeriod;
    const std::complex<double> gain =
        beta / (1.0 - alpha * std::exp(std::complex<double>(0.0, -omega / kRate)));

    std::vector<Pair> pairs;
    run(engine, 1800.0, [&](const sim::State::Sample& s) {
        const double phase = omega * s.seaTime + sea.tidePhase;
        const double filtered =
            std::real(gain * sea.tideAmplitude * std::exp(std::complex<double>(0.0, phase)));
        if (engine.state().samplePeriods % 40 == 0)
            pairs.push_back({s.seaTime, sea.depth + filtered, processing.tide[0].level});
    });

    // Five filter time constants (10N samples each) after the start.
    const double settled = 5 * 10 * n / kRate;
    double maxError = 0.0, span = 0.0;
    size_t compared = 0;
    for (const Pair& p : pairs) {
        if (p.seaTime < settled) continue;
        maxError = std::max(maxError, std::fabs(p.program - p.truth));
        span = std::max(span, std::fabs(p.truth - sea.depth));
        ++compared;
    }
    ASSERT_GT(compared, 20u);
    EXPECT_GT(span, 0.3);  // the tide really moved
    EXPECT_LE(maxError, 0.005) << Series(pairs, "filtered tide");
}

}  // namespace
