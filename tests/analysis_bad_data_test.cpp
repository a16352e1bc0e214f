// Damaged files: each gives flagged bursts and a clear message, never a crash
// or a number that is not finite in what is exported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "analysis/export_csv.h"
#include "analysis/file_reader.h"
#include "tests/analysis_support.h"

using namespace analysis_test;

namespace {

const SeaCase kSea{"bad", 10, 0.5, 8, 2, 1024};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// The index of the sample-period line of period `n` (0 = the first).
size_t PeriodLine(const std::vector<std::string>& lines, long n) {
    long seen = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("D1,C0,", 0) == 0 && ++seen == n) return i;
    return lines.size();
}

// Replaces the value of the pressure line of the periods from..to.
std::string WithPressure(const std::string& text, long from, long to,
                         const std::function<std::string(long)>& value) {
    std::vector<std::string> lines = Lines(text);
    long period = -1;
    for (std::string& l : lines) {
        if (l.rfind("D1,C0,", 0) == 0) ++period;
        if (l.rfind("D1,C1,", 0) == 0 && period >= from && period < to) l = value(period);
    }
    return Join(lines);
}

struct BadFile {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    unsigned flags;       // every one of these is set on some burst
    const char* message;  // part of one of the messages
    size_t bursts;        // bursts the damaged file still gives
};

const BadFile kBadFiles[] = {
    {"truncated_mid_line", [](const std::string& t) { return t.substr(0, t.size() * 3 / 5 + 7); },
     analysis::kFlagShort, "ends in the middle of a burst", 2},
    {"periods_without_pressure",
     [](const std::string& t) {
         return WithPressure(t, 1500, 1520, [](long) { return std::string(); });
     },
     analysis::kFlagGap, "flagged", 3},
    {"absurd_values",
     [](const std::string& t) {
         static const char* kValues[] = {
             "D1,C1,+9999999.00000\r\n", "D1,C1,nan\r\n", "D1,C1,abc\r\n",
             "D1,C1,-inf\r\n",           "D1,C1,\r\n",    "D1,C1,1e308\r\n"};
         return WithPressure(t, 1200, 1212, [](long p) { return std::string(kValues[p % 6]); });
     },
     analysis::kFlagBadValues | analysis::kFlagGap, "unreadable or impossible", 3},
    {"no_pressure_lines",
     [](const std::string& t) {
         return WithPressure(t, 0, 1 << 30, [](long) { return std::string(); });
     },
     0, "no pressure lines of device 1", 0},
    {"clipped_sensor",
     [](const std::string& t) {
         std::vector<std::string> lines = Lines(t);
         for (std::string& l : lines) {
             if (l.rfind("D1,C1,", 0) != 0) continue;
             const double bar = std::atof(l.c_str() + 6);
             if (bar > 0.97) l = "D1,C1,+0.97000\r\n";  // the crests, beyond the sensor's range
         }
         return Join(lines);
     },
     analysis::kFlagClipped, "flagged", 3},
    {"sensor_in_air",  // a logger read on deck: no water over it, no waves
     [](const std::string& t) {
         return WithPressure(t, 0, 1 << 30, [](long p) {
             return std::string(p % 2 ? "D1,C1,+0.00001\r\n" : "D1,C1,-0.00001\r\n");
         });
     },
     analysis::kFlagNoWaves | analysis::kFlagSensorAboveSurface, "flagged", 3},
    {"impossible_rates_and_noise",
     [](const std::string& t) {
         std::vector<std::string> lines = Lines(t);
         const size_t at = PeriodLine(lines, 700);
         lines.insert(lines.begin() + long(at),
                      {"D1,C0,0\r\n", "D1,C0,-4\r\n", std::string(400, 'x') + "\r\n",
                       "\x01\x02\xff\r\n", "D1,C8,2026-02-30\r\n"});
         return Join(lines);
     },
     analysis::kFlagShort, "impossible rate", 4},
};

void ExpectExportsFinite(const analysis::Result& r) {
    std::ostringstream csv;
    analysis::WriteCsv(r, 0, csv);
    const std::string text = csv.str();
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    for (const analysis::BurstResult& b : r.sensors[0].bursts) {
        for (double v : {b.filledPct, b.depth, b.tide, b.hm0, b.tp, b.tpBand, b.tm01, b.tm02,
                         b.width, b.h13, b.hmax, b.tz})
            EXPECT_TRUE(std::isfinite(v));
        for (float v : b.spectrum) EXPECT_TRUE(std::isfinite(v));
    }
}

}  // namespace

class AnalysisBadData : public ::testing::TestWithParam<BadFile> {};

TEST_P(AnalysisBadData, FlagsTheBurstsAndSaysWhy) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const BadFile& bad = GetParam();
    const analysis::Result r = Analyse(bad.damage(f.text), SettingsFor(kSea), 4096);
    ASSERT_EQ(r.sensors.size(), 1u);
    EXPECT_EQ(r.sensors[0].bursts.size(), bad.bursts);
    unsigned seen = 0;
    for (const analysis::BurstResult& b : r.sensors[0].bursts) seen |= b.flags;
    EXPECT_EQ(seen & bad.flags, bad.flags) << "flags seen " << seen;
    std::string all;
    for (const std::string& m : r.messages) all += m + "\n";
    EXPECT_NE(all.find(bad.message), std::string::npos) << all;
    ExpectExportsFinite(r);
    // Holes filled in do not spoil the waves of a burst that is otherwise whole.
    const analysis::Result clean = Analyse(f.text, SettingsFor(kSea));
    for (const analysis::BurstResult& b : r.sensors[0].bursts) {
        if (b.flags & (analysis::kFlagShort | analysis::kFlagClipped | analysis::kFlagNoWaves))
            continue;
        for (const analysis::BurstResult& c : clean.sensors[0].bursts) {
            if (c.startTime != b.startTime) continue;
            EXPECT_NEAR(b.hm0, c.hm0, 0.02 * c.hm0) << analysis::IsoUtc(b.startTime);
            EXPECT_NEAR(b.depth, c.depth, 0.005) << analysis::IsoUtc(b.startTime);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AnalysisBadData, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Bursts with holes: the middle burst loses `holes` per cent of its pressure
// values, spread over it. Its waves stay up to the limit of filled samples
// (10 %), its depth and tide while half of it is real.
struct Holes {
    const char* name;
    int holes;  // per cent of the burst's periods without a value
    bool waves, depth;
};

class AnalysisHoles : public ::testing::TestWithParam<Holes> {};

TEST_P(AnalysisHoles, WavesOnlyFromBurstsMostlyMeasured) {
    const Holes h = GetParam();
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const long first = 1024, n = 1024;  // the middle burst's periods
    // In each of the first ten runs of 100 periods, the first `holes`: a
    // sensor dropping out every 50 s; 1,000 of the 1,024 periods keep the
    // share just under the round figure.
    auto hole = [&](long p) { return p < 1000 && p % 100 < h.holes; };
    std::vector<std::string> lines = Lines(f.text);
    long period = -1;
    for (std::string& l : lines) {
        if (l.rfind("D1,C0,", 0) == 0) ++period;
        if (l.rfind("D1,C1,", 0) == 0 && period >= first && hole(period - first)) l.clear();
    }
    const analysis::Result r = Analyse(Join(lines), SettingsFor(kSea));
    const analysis::Result clean = Analyse(f.text, SettingsFor(kSea));
    ASSERT_EQ(r.sensors[0].bursts.size(), 3u);
    const analysis::BurstResult& b = r.sensors[0].bursts[1];
    const analysis::BurstResult& c = clean.sensors[0].bursts[1];
    long expectedHoles = 0;
    for (long p = 0; p < n; ++p) expectedHoles += hole(p);
    EXPECT_EQ(b.missingSamples, expectedHoles);
    EXPECT_NEAR(b.filledPct, 100.0 * double(expectedHoles) / double(n), 1e-9);
    EXPECT_EQ(b.hasWaves, h.waves);
    EXPECT_EQ(bool(b.flags & analysis::kFlagMostlyFilled), !h.waves) << b.flags;
    EXPECT_EQ(bool(b.flags & analysis::kFlagGap), h.holes > 0);
    EXPECT_EQ(b.hasDepth, h.depth);
    if (h.waves) {
        EXPECT_NEAR(b.hm0, c.hm0, 0.05 * c.hm0);
        EXPECT_NEAR(b.tp, c.tp, 0.05 * c.tp);
    }
    if (h.depth) EXPECT_NEAR(b.depth, c.depth, 0.02);
    // The neighbours are untouched, and the record's tide comes from the
    // bursts that have a depth.
    EXPECT_EQ(r.sensors[0].bursts[0].flags, 0u);
    EXPECT_EQ(r.sensors[0].bursts[2].flags, 0u);
    if (!h.depth) EXPECT_NEAR(r.sensors[0].bursts[0].tide, -r.sensors[0].bursts[2].tide, 1e-9);

    // The CSV: the wave fields (and without a depth, depth and tide) empty,
    // the share filled in last.
    std::ostringstream csv;
    analysis::WriteCsv(r, 0, csv);
    std::istringstream rows(csv.str());
    std::string header, row;
    std::getline(rows, header);
    std::getline(rows, row);
    std::getline(rows, row);
    std::vector<std::string> fields;
    std::istringstream cells(row.substr(0, row.size() - 1));  // less its CR
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (row.size() > 1 && row[row.size() - 2] == ',') fields.push_back("");
    ASSERT_EQ(fields.size(), 12u) << row;
    EXPECT_EQ(fields[1].empty(), !h.depth) << row;
    EXPECT_EQ(fields[2].empty(), !h.depth) << row;
    for (size_t i = 3; i <= 9; ++i) EXPECT_EQ(fields[i].empty(), !h.waves) << row;
    EXPECT_NEAR(std::atof(fields[11].c_str()), b.filledPct, 0.005) << row;
    ExpectExportsFinite(r);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, AnalysisHoles,
    ::testing::Values(Holes{"holes_1", 1, true, true}, Holes{"holes_10", 10, true, true},
                      Holes{"holes_30", 30, false, true}, Holes{"holes_50", 50, false, true},
                      Holes{"holes_90", 90, false, false}, Holes{"holes_99", 99, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit of filled samples is a setting: at 40 % a burst with 30 % of
// holes keeps its waves.
TEST(AnalysisHolesLimit, IsASetting) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const std::string damaged =
        WithPressure(f.text, 1024, 1024 + 300, [](long) { return std::string(); });
    analysis::Settings s = SettingsFor(kSea);
    EXPECT_FALSE(Analyse(damaged, s).sensors[0].bursts[1].hasWaves);
    s.maxFilledPct = 40.0;
    const analysis::BurstResult b = Analyse(damaged, s).sensors[0].bursts[1];
    EXPECT_TRUE(b.hasWaves);
    EXPECT_FALSE(b.flags & analysis::kFlagMostlyFilled);
}

// The clean file gives no flag at all, so each flag above comes from its damage.
TEST(AnalysisBadData, CleanFileHasNoFlagsAndNoMessages) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const analysis::Result r = Analyse(f.text, SettingsFor(kSea));
    ASSERT_EQ(r.sensors[0].bursts.size(), 3u);
    for (const analysis::BurstResult& b : r.sensors[0].bursts) EXPECT_EQ(b.flags, 0u);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

// Sampling that stops for 100 s inside a window and restarts with a time tag
// (as the instrument tags every restart): the window ends there, flagged,
// and the next one starts at the tag's time.
TEST(AnalysisBadData, JumpInTheTimeTagsEndsTheBurstWithAGap) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    std::vector<std::string> lines = Lines(f.text);
    const long rate = kSea.rate, from = 1200, skipped = 200;  // periods; burst 2 spans 1024..2047
    const size_t a = PeriodLine(lines, from), b = PeriodLine(lines, from + skipped);
    const long long resume = f.truth[0].start + (from + skipped) / rate;
    const long long day = resume / 86400, ofDay = resume % 86400;
    char tag[64];
    std::snprintf(tag, sizeof tag, "D1,C8,2026-03-%02lld\r\nD1,C9,%02lld:%02lld:%02lld\r\n",
                  5 + day - f.truth[0].start / 86400, ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    lines.erase(lines.begin() + long(a), lines.begin() + long(b));
    lines.insert(lines.begin() + long(a) + 1, tag);  // after the sample-period line
    const analysis::Result r = Analyse(Join(lines), SettingsFor(kSea));
    const auto& bursts = r.sensors[0].bursts;
    ASSERT_GE(bursts.size(), 3u);
    EXPECT_EQ(bursts[0].flags, 0u);
    EXPECT_EQ(bursts[1].samples, from - 1024);
    EXPECT_EQ(bursts[1].flags, analysis::kFlagShort | analysis::kFlagGap | analysis::kFlagNoWaves);
    EXPECT_EQ(bursts[2].startTime, double(resume));
    ExpectExportsFinite(r);
}

// Settings from a window are checked: absurd ones are replaced, with a word
// for each, rather than cutting a file into single samples or dividing by a
// response of zero.
TEST(AnalysisBadData, AbsurdSettingsAreReplacedAndSaidSo) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    analysis::Settings s = SettingsFor(kSea);
    s.windowSeconds = 0;
    s.minResponse = 0;
    s.bandWidthHz = 1e-9;
    s.lowCutHz = std::nan("");
    s.sensors[0].heightAboveBed = -5;
    const analysis::Result r = Analyse(f.text, s);
    EXPECT_EQ(std::count_if(
                  r.messages.begin(), r.messages.end(),
                  [](const std::string& m) { return m.find(" cannot be ") != std::string::npos; }),
              5);
    EXPECT_NE(r.messages[0].find("the analysis window (s) cannot be 0"), std::string::npos)
        << r.messages[0];
    EXPECT_EQ(r.settings.minResponse, 0.1);
    EXPECT_EQ(r.bandCentres.size(), 100u);
    ASSERT_EQ(r.sensors[0].bursts.size(), 2u);  // windows of 1,024 s, the default
    ExpectExportsFinite(r);
}

// Bytes of any kind, cut anywhere: the reader never trips, and what it
// finds stays finite.
TEST(AnalysisBadData, ScrambledBytesNeverTripTheReader) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    std::mt19937 rng(11);
    std::string text = f.text;
    for (int i = 0; i < 4000; ++i) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
            case 0: text[at] = char(rng() % 256); break;  // a byte changed
            case 1: text.erase(at, rng() % 40); break;    // bytes lost
            case 2: text.insert(at, std::string(rng() % 300, char(rng()))); break;  // noise
            default: text.insert(at, "\nD1,C9,99:99:99\nD1,C0,32\nD1,C8,2026-13-01\n"); break;
        }
    }
    const analysis::Result r = Analyse(text, SettingsFor(kSea), 1 + rng() % 5000);
    EXPECT_FALSE(r.messages.empty());
    ExpectExportsFinite(r);
}
