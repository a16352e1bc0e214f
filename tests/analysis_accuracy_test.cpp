// The analysis against the simulator's truth. A covering table of seas: peaks
// of 8 s and 12 s, 10 m and 30 m of water, sensors 0.5 m and 2 m above the
// bed, 2 Hz and 8 Hz, windows of 1,024 and 2,048 samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/analysis_support.h"

using namespace analysis_test;

namespace {

const SeaCase kSeas[] = {
    {"h10_z05_tp8_2hz_1024", 10, 0.5, 8, 2, 1024},
    // 2,048 samples at 8 Hz last 256 s, 32 waves: the realised peak of one
    // burst strays by up to two bands from the sea's. And 4 % of the
    // variance lies above the cut (0.273 Hz), where the simulated sea falls
    // as f^-5 and stops at 3 fp (0.375 Hz): the f^-4 tail puts 6 % to 9.5 %
    // there, so Hm0 reads up to 3.4 % high (the visible part is within 1 %).
    {"h10_z2_tp8_8hz_2048", 10, 2, 8, 8, 2048, 1.0, 1.0, 0.5, 3, 2.0, 0.035},
    {"h30_z2_tp12_2hz_2048", 30, 2, 12, 2, 2048},
    {"h10_z05_tp12_2hz_2048_jonswap", 10, 0.5, 12, 2, 2048, 1.0, 3.3},
};

}  // namespace

class AnalysisAccuracy : public ::testing::TestWithParam<SeaCase> {};

// Hm0 within 3 % of 4 x the standard deviation of the generated surface (all
// frequencies; the fitted tail stands in for what the sensor cannot see) and
// within 1.5 % of the part of it below the cut-off without the tail; tp_s
// within 1.5 % of the peak of the surface the sea made over that burst, and
// both peaks within a band or so of the peak the sea was asked for; the mean
// depth within 1 cm.
TEST_P(AnalysisAccuracy, MatchesTheTrueSea) {
    const SeaCase c = GetParam();
    const SeaFile f = WriteSea(OptionsFor(c));
    ASSERT_FALSE(f.text.empty());
    analysis::Settings withTail = SettingsFor(c), without = SettingsFor(c);
    without.fitTail = false;
    const analysis::Result r = Analyse(f.text, withTail);
    const analysis::Result seen = Analyse(f.text, without);
    ASSERT_EQ(r.sensors.size(), 1u);
    const auto& bursts = r.sensors[0].bursts;
    ASSERT_EQ(bursts.size(), f.truth.size());
    for (size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE("burst " + std::to_string(i));
        const analysis::BurstResult& b = bursts[i];
        const sim::TrueBurst& t = f.truth[i];
        EXPECT_EQ(b.startTime, double(t.start));
        EXPECT_EQ(b.samples, t.samples);
        EXPECT_EQ(b.flags, 0u);
        EXPECT_NEAR(b.hm0, t.hm0, c.hm0Tolerance * t.hm0);
        const double visible = sim::TrueHm0Below(f.sea, t, seen.sensors[0].bursts[i].cutFrequency);
        EXPECT_NEAR(seen.sensors[0].bursts[i].hm0, visible, 0.015 * visible);
        const double bands = c.tpBands * r.settings.bandWidthHz + 1e-9;
        EXPECT_LE(std::fabs(1.0 / b.tpBand - 1.0 / t.tp), bands);
        EXPECT_LE(std::fabs(1.0 / b.tp - 1.0 / t.tp), bands + 0.5 * r.settings.bandWidthHz);
        sim::PeakReading how;
        how.bandHz = r.settings.bandWidthHz;
        how.taperShare = r.settings.taperShare;
        how.minHz = r.settings.lowCutHz;
        how.maxHz = b.cutFrequency;
        const double truePeak = sim::TruePeakPeriod(f.sea, t, how);
        EXPECT_NEAR(b.tp, truePeak, 0.015 * truePeak);
        EXPECT_LE(std::fabs(1.0 / truePeak - 1.0 / t.tp), bands + 0.5 * r.settings.bandWidthHz);
        EXPECT_NEAR(b.depth, t.depth, 0.01);
        // The other statistics are those of this sea, not of some other one.
        EXPECT_GT(b.tm01, 0.6 * t.tp);
        EXPECT_LT(b.tm02, b.tm01);
        EXPECT_NEAR(b.h13, b.hm0, 0.15 * b.hm0);
        EXPECT_GE(b.hmax, b.h13);
        EXPECT_GT(b.tz, 0.5 * t.tp);
        EXPECT_LT(b.tz, t.tp);
    }
}

INSTANTIATE_TEST_SUITE_P(Seas, AnalysisAccuracy, ::testing::ValuesIn(kSeas),
                         [](const auto& info) { return std::string(info.param.name); });

// 30 m of water, the sensor 0.5 m above the bed, 8 s waves: K falls to 0.1 at
// 0.156 Hz, 1.25 times the peak frequency, so about 40 % of the sea's variance
// lies where no pressure sensor at that depth can see it. The analysis says
// so (tail_heavy) and is right about the part it can see.
TEST(AnalysisAccuracyDeep, MostOfTheSeaIsUnseenAndFlaggedSo) {
    const SeaCase c{"h30_z05_tp8_8hz_2048", 30, 0.5, 8, 8, 2048};
    const SeaFile f = WriteSea(OptionsFor(c));
    analysis::Settings s = SettingsFor(c);
    const analysis::Result r = Analyse(f.text, s);
    s.fitTail = false;
    const analysis::Result seen = Analyse(f.text, s);
    ASSERT_EQ(r.sensors[0].bursts.size(), f.truth.size());
    for (size_t i = 0; i < f.truth.size(); ++i) {
        const analysis::BurstResult& b = r.sensors[0].bursts[i];
        const analysis::BurstResult& v = seen.sensors[0].bursts[i];
        EXPECT_NEAR(b.cutFrequency, 0.156, 0.005);
        EXPECT_TRUE(b.flags & analysis::kFlagTailHeavy);
        EXPECT_FALSE(v.flags & analysis::kFlagTailHeavy);
        const double visible = sim::TrueHm0Below(f.sea, f.truth[i], v.cutFrequency);
        EXPECT_LT(visible, 0.85 * f.truth[i].hm0);
        EXPECT_NEAR(v.hm0, visible, 0.05 * visible);
        EXPECT_NEAR(b.depth, f.truth[i].depth, 0.01);
    }
}

// The tide: the range of the burst-mean depths over a tide of 0.5 m.
TEST(AnalysisTide, RangeOfTheBurstMeansWithinACentimetre) {
    SeaCase c{"tide", 10, 0.5, 8, 2, 1024};
    c.bursts = 24;
    sim::SeaFileOptions o = OptionsFor(c);
    o.config.sea.tidePeriod = 3 * 3600.0;  // a whole tide within the file
    const SeaFile f = WriteSea(o);
    const analysis::Result r = Analyse(f.text, SettingsFor(c));
    const auto& bursts = r.sensors[0].bursts;
    ASSERT_EQ(bursts.size(), f.truth.size());
    double low = 1e9, high = -1e9, trueLow = 1e9, trueHigh = -1e9, sum = 0.0;
    for (size_t i = 0; i < bursts.size(); ++i) {
        low = std::min(low, bursts[i].tide), high = std::max(high, bursts[i].tide);
        trueLow = std::min(trueLow, f.truth[i].depth),
        trueHigh = std::max(trueHigh, f.truth[i].depth);
        sum += bursts[i].tide;
        EXPECT_NEAR(bursts[i].depth - bursts[i].tide, bursts[0].depth - bursts[0].tide, 1e-9);
    }
    EXPECT_GT(trueHigh - trueLow, 0.8);
    EXPECT_NEAR(high - low, trueHigh - trueLow, 0.01);
    EXPECT_NEAR(sum, 0.0, 1e-9);  // about the record's mean
}
