// The data lines the simulated instrument streams and stores: rates, sensors,
// time tags, bursts, delayed start, and the sea they carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "sim/engine.h"
#include "sim/state.h"
#include "tests/sim_driver.h"

namespace {

// Turns on local output so data lines stream from the first sample; with the default config the
// instrument stays silent until "OL,1", as the switched-on test shows.
sim::Config Streaming() {
    sim::Config c;
    c.outputLocal = true;
    return c;
}

// Sample periods in a stream: each starts at its "D1,C0" line.
std::vector<std::vector<std::string>> Periods(const std::string& bytes) {
    std::vector<std::vector<std::string>> periods;
    for (const std::string& line : SplitLines(bytes)) {
        // A "D1,C0," line opens a new period. Lines before the first such line are dropped,
        // because `periods` is still empty when they come.
        if (line.rfind("D1,C0,", 0) == 0) periods.emplace_back();
        if (!periods.empty()) periods.back().push_back(line);
    }
    return periods;
}

TEST(SimStream, FirstPeriodCarriesTheTimeTagThenOneLinePerSensor) {
    SimDriver sim(Streaming());
    std::string bytes = sim.engine.poll(0.0);  // the period at the first call was before the output
    bytes = sim.wait(1.0);
    auto periods = Periods(bytes);
    ASSERT_EQ(periods.size(), 4u);  // 0.25, 0.5, 0.75, 1.0 s
    const std::regex pressure(R"(D1,C1,[+-]\d+\.\d{5})");
    const std::regex temperature(R"(D1,C[46],[+-]\d+\.\d{2})");
    for (const auto& p : periods) {
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], "D1,C0,4");
        EXPECT_TRUE(std::regex_match(p[1], pressure)) << p[1];
        EXPECT_TRUE(std::regex_match(p[2], temperature)) << p[2];
        EXPECT_EQ(p[2].substr(0, 5), "D1,C4");
        EXPECT_EQ(p[3].substr(0, 5), "D1,C6");
    }
}

TEST(SimStream, OutputSwitchedOnStartsAStreamWithATimeTag) {
    SimDriver sim;
    EXPECT_EQ(sim.wait(2.0), "");  // outputs off: silent, though sampling for the card
    sim.ask("OL,1");
    auto periods = Periods(sim.wait(0.25));
    ASSERT_EQ(periods.size(), 1u);
    // The first period after "OL,1" has six lines: the C0 line, the date (C8), the time (C9), then
    // the three sensor lines. The next period drops the date and time and has four.
    ASSERT_EQ(periods[0].size(), 6u);
    EXPECT_EQ(periods[0][1], "D1,C8,2026-03-05");
    EXPECT_EQ(periods[0][2], "D1,C9,07:04:11");
    periods = Periods(sim.wait(0.25));
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].size(), 4u);
    sim.ask("OL,2");
    EXPECT_EQ(sim.wait(2.0), "");
}

TEST(SimStream, RatesAndSensorsShapeEveryPeriod) {
    struct Case {
        int rate, external;
        bool pressure, temp, water;
        // Counts the C0 line, one line per local sensor switched on, and one per external sensor.
        // For example {32, 3, true, false, false} gives 1 + 1 + 3 = 5, and {2, 15, none} gives 1 +
        // 15 = 16.
        size_t linesPerPeriod;
    } cases[] = {
        {1, 0, true, true, true, 4},      {32, 1, true, true, true, 5},
        {32, 3, true, false, false, 5},   {16, 0, false, false, true, 2},
        {2, 15, false, false, false, 16},
    };
    for (const Case& c : cases) {
        sim::Config cfg = Streaming();
        cfg.sampleRate = c.rate;
        cfg.externalSensors = c.external;
        cfg.pressureSensor = c.pressure;
        cfg.tempChannel = c.temp;
        cfg.waterTemp = c.water;
        SimDriver sim(cfg);
        const auto periods = Periods(sim.wait(2.0));
        // Two seconds at `rate` Hz gives 2 × rate periods, so 64 at 32 Hz.
        ASSERT_EQ(periods.size(), size_t(2 * c.rate)) << "rate " << c.rate;
        for (const auto& p : periods) {
            ASSERT_EQ(p.size(), c.linesPerPeriod);
            EXPECT_EQ(p[0], "D1,C0," + std::to_string(c.rate));
            for (int n = 2; n <= c.external + 1; ++n) {
                const std::string prefix = "D" + std::to_string(n) + ",C1,";
                // External sensors fill the last lines of a period in order D2 to D(external+1).
                // With 3 external sensors in 5 lines, n = 2 lands at index 5 − 3 = 2 and n = 4 at
                // index 4.
                EXPECT_EQ(p[p.size() - (c.external + 2 - n)].substr(0, prefix.size()), prefix);
            }
        }
    }
}

TEST(SimStream, ContinuousSamplingTagsOncePerBurstInterval) {
    sim::Config c = Streaming();
    c.sampleRate = 1;
    c.burstInterval = 1;  // a tag every minute
    SimDriver sim(c);
    // At 1 Hz, 120 s of stream crosses two whole-minute boundaries on the clock.
    const auto lines = SplitLines(sim.wait(120.0));
    std::vector<std::string> tags;
    for (const auto& l : lines)
        if (l.rfind("D1,C9,", 0) == 0) tags.push_back(l);
    // Clock started at 07:04:09: tags at 07:05:00 and 07:06:00 (the one at
    // 07:04:09 went before the output was read).
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0], "D1,C9,07:05:00");
    EXPECT_EQ(tags[1], "D1,C9,07:06:00");
    // The date comes just before the time, right after the sample-period line.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("D1,C8,", 0) == 0) {
            // The loop starts at 1 and stops one before the end, so both neighbours of a date line
            // exist.
            EXPECT_EQ(lines[i], "D1,C8,2026-03-05");
            EXPECT_EQ(lines[i - 1], "D1,C0,1");
            EXPECT_EQ(lines[i + 1].substr(0, 6), "D1,C9,");
        }
}

TEST(SimStream, BurstsSampleForTheirLengthEveryInterval) {
    sim::Config c = Streaming();
    c.sampleRate = 2;
    c.burstLength = 1;
    c.burstInterval = 2;
    SimDriver sim(c);  // 07:04:09 is inside the burst of 07:04
    // Until 07:05:00 (t = 51 s) periods arrive; none from 07:05:00 to 07:06:00.
    EXPECT_EQ(Periods(sim.wait(50.9)).size(), 101u);
    EXPECT_EQ(Periods(sim.wait(60.0)).size(), 0u);
    // The next burst starts at 07:06:00 (t = 111 s) with a time tag.
    EXPECT_NEAR(sim.engine.nextEventTime(sim.now), 111.0, 1e-9);
    const auto periods = Periods(sim.wait(0.2));
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0][1], "D1,C8,2026-03-05");
    EXPECT_EQ(periods[0][2], "D1,C9,07:06:00");
    // From 111.5 through 170.5 s at 2 Hz there are 119 periods; the one at 111.0 was taken by the
    // 0.2 s wait.
    EXPECT_EQ(Periods(sim.wait(59.7)).size(), 119u);  // through 07:06:59.5
    EXPECT_EQ(Periods(sim.wait(60.0)).size(), 0u);
}

TEST(SimStream, DelayedStartHoldsSamplingUntilItsTime) {
    sim::Config c = Streaming();
    c.delayedStart = true;
    c.startTime = "2026-03-05T07:06";
    SimDriver sim(c);
    // The start time 07:06 is 111 s after the clock's 07:04:09, as in the burst test.
    EXPECT_NEAR(sim.engine.nextEventTime(0.0), 111.0, 1e-9);
    EXPECT_EQ(sim.wait(110.9), "");
    const auto periods = Periods(sim.wait(0.1));
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0][2], "D1,C9,07:06:00");
    // Nothing went onto the card before the start either.
    const std::string& file = sim.state().flash.active;
    // `find("D1,")` gives the position of the first data line on the card. It equals the position
    // of the tagged 07:06:00 period only if no data line was stored before it.
    EXPECT_EQ(file.find("D1,"), file.find("D1,C0,4\r\nD1,C8,2026-03-05\r\nD1,C9,07:06:00"));
}

TEST(SimStream, PressureIsTheSeaOverTheSensorInBar) {
    sim::Config c = Streaming();
    c.sampleRate = 8;
    SimDriver sim(c);
    for (int i = 0; i < 20; ++i) {
        for (const auto& p : Periods(sim.wait(0.125))) {
            // Skips the six characters of "D1,C1," to parse the value. The tolerance of 0.6e-5 is
            // just over half a unit in the fifth printed decimal.
            const double bar = std::atof(p[1].c_str() + 6);
            const sim::State& s = sim.state();
            EXPECT_NEAR(bar, s.sea.pressureBar(s.lastSample.seaTime), 0.6e-5);
            EXPECT_NEAR(bar, s.lastSample.pressure, 0.6e-5);
            // Within the wave attenuation of the true depth.
            EXPECT_NEAR(bar * 9.94846, s.lastSample.depth, 0.5);
        }
    }
    // Twenty waits of 0.125 s end at 2.5 s, on a sample at 8 Hz, so the last sample's depth is the
    // depth now.
    EXPECT_NEAR(sim.state().lastSample.depth, sim.state().depthAt(sim.now), 1e-9);
}

TEST(SimStream, LinesGoOntoTheActiveFlashCardFile) {
    SimDriver sim(Streaming());
    const std::string before = sim.state().flash.active;
    const std::string wire = sim.wait(1.0);
    const std::string& file = sim.state().flash.active;
    ASSERT_GT(file.size(), before.size());
    std::string expected;
    // The wire lines rejoined with CR LF must be exactly the bytes appended to the card file after
    // `before`.
    for (const auto& l : SplitLines(wire)) expected += l + "\r\n";
    EXPECT_EQ(file.substr(before.size()), expected);
}

TEST(SimStream, ClockSetRestartsTheScheduleOnTheSetSecond) {
    sim::Config c = Streaming();
    c.sampleRate = 2;
    SimDriver sim(c);
    sim.wait(0.3);
    const std::string bytes = sim.ask("WT,26-03-05T12:00:00");
    // The clock-set reply comes first; the sample taken on the set second follows it in the same
    // bytes.
    EXPECT_EQ(bytes.substr(0, 6), "$WT,1\r");
    const auto periods = Periods(bytes);
    ASSERT_EQ(periods.size(), 1u);  // the sample on the set second, tagged
    EXPECT_EQ(periods[0][2], "D1,C9,12:00:00");
    // At 2 Hz the next sample is half a second after the set second.
    EXPECT_NEAR(sim.engine.nextEventTime(sim.now), sim.now + 0.5, 1e-9);
}

TEST(SimStream, NewFileIntervalStartsAFileAtMidnight) {
    sim::Config c;
    c.sampleRate = 1;
    c.newFileDays = 1;
    // Ten seconds before midnight, so the 20 s wait crosses into the next day.
    c.clockStart = "2026-03-05T23:59:50";
    c.preloadedFiles = 0;
    SimDriver sim(c);
    EXPECT_EQ(sim.ask("RP"), "$RP,1\r");
    sim.wait(20.0);
    EXPECT_EQ(sim.ask("RP"), "$RP,2\r");
    const std::string& active = sim.state().flash.active;
    EXPECT_NE(active.find(" Date & Time,2026-03-06T00:00:00\r\n"), std::string::npos);
    // Data lines at 1 Hz were written to file 1 before it was closed at midnight.
    EXPECT_NE(sim.state().flash.closed.at(1).find("D1,C0,1\r\n"), std::string::npos);
}

}  // namespace
