// A season of files as the instrument cuts them (a new file at midnight and
// whenever one would pass its size limit) analysed in one call gives the
// same bursts as the one long file; files are taken in time order whatever
// their names; a repeated or overlapping file is said so and counted once.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "analysis/analysis.h"
#include "analysis/season.h"
#include "sim/sea_file.h"
#include "tests/temp_dir.h"

namespace {

using Status = analysis::SeasonFile::Status;

// Builds one six-hour simulated recording twice, as a single file and as the pieces the instrument
// cuts it into, and checks that AnalyzeSeason over the pieces gives the bursts that AnalyzeFile
// gives over the whole. SeasonOptions sets the clock, the rate, a daily new file and a size limit.
// WholeFile and CutFiles run the same options through sim::WriteSeaFile, and CutFiles collects
// each further file the writer asks for through nextFile. Each SeasonCase names a sampling mode
// and is run as a suite parameter. Other tests feed an Analyzer by hand to leave a gap, and give
// AnalyzeSeason paths it cannot read.
struct SeasonCase {
    const char* name;
    int burstLength, burstInterval;  // minutes; 0,0 continuous, tagged only where sampling starts
};

// Each name becomes the suffix of the parameterised test names through the generator at
// INSTANTIATE_TEST_SUITE_P.
const SeasonCase kCases[] = {{"continuous", 0, 0}, {"bursts", 20, 30}};

sim::SeaFileOptions SeasonOptions(const SeasonCase& c) {
    sim::SeaFileOptions o;
    o.config.clockStart = "2026-03-05T21:00:00";
    o.config.sampleRate = 4;
    o.config.burstLength = c.burstLength;
    o.config.burstInterval = c.burstInterval;
    o.config.newFileDays = 1;
    // Starting at 21:00, six hours run to 03:00 on the next day, so newFileDays = 1 forces a cut
    // at midnight.
    o.durationSeconds = 6 * 3600;  // across midnight
    o.fileLimit = 900000;          // and a few full files, cut between two samples of a second
    return o;
}

std::string WholeFile(const sim::SeaFileOptions& o) {
    std::ostringstream out;
    // A failed write is recorded by EXPECT_TRUE, but the test still goes on with whatever text was
    // written.
    EXPECT_TRUE(sim::WriteSeaFile(o, out, nullptr, nullptr));
    return out.str();
}

std::vector<std::string> CutFiles(sim::SeaFileOptions o) {
    // unique_ptr keeps each stream at a fixed address while the vector grows, so pointers already
    // handed to the writer stay valid.
    std::vector<std::unique_ptr<std::ostringstream>> streams;
    streams.push_back(std::make_unique<std::ostringstream>());
    // The lambda captures streams by reference and is used only inside this call; it ignores its
    // int argument.
    o.nextFile = [&](int) {
        streams.push_back(std::make_unique<std::ostringstream>());
        return streams.back().get();
    };
    EXPECT_TRUE(sim::WriteSeaFile(o, *streams.front(), nullptr, nullptr));
    std::vector<std::string> files;
    for (const auto& s : streams) files.push_back(s->str());
    return files;
}

void Save(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

analysis::Settings SeasonSettings() {
    analysis::Settings s;
    s.sensors = {{1, 10.0}};
    return s;
}

// Times, flags, counts and hasWaves must match exactly; the floating-point statistics must match
// within 1e-9.
void ExpectSameBursts(const analysis::Result& season, const analysis::Result& whole) {
    const auto& a = season.sensors.at(0).bursts;
    const auto& b = whole.sensors.at(0).bursts;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("burst " + std::to_string(i));
        EXPECT_EQ(a[i].startTime, b[i].startTime);
        EXPECT_EQ(a[i].flags, b[i].flags);
        EXPECT_EQ(a[i].missingSamples, b[i].missingSamples);
        EXPECT_NEAR(a[i].depth, b[i].depth, 1e-9);
        EXPECT_NEAR(a[i].tide, b[i].tide, 1e-9);
        EXPECT_EQ(a[i].hasWaves, b[i].hasWaves);
        EXPECT_NEAR(a[i].hm0, b[i].hm0, 1e-9);
        EXPECT_NEAR(a[i].tp, b[i].tp, 1e-9);
        EXPECT_NEAR(a[i].hmax, b[i].hmax, 1e-9);
    }
}

class AnalysisSeason : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(AnalysisSeason, CutFilesInAnyNameOrderGiveTheBurstsOfTheWholeFile) {
    const sim::SeaFileOptions o = SeasonOptions(GetParam());
    const std::string whole = WholeFile(o);
    const std::vector<std::string> pieces = CutFiles(o);
    ASSERT_GE(pieces.size(), 4u);
    TempDir dir("kelvara-season");
    Save(dir.file("whole.csv"), whole);
    // Named so that their names sort against their times.
    std::vector<std::string> names;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Names count down from 90 while times run forward, so sorting by name would give the
        // reverse of the time order.
        names.push_back(dir.file("card/" + std::to_string(90 - i) + ".csv"));
        std::filesystem::create_directories(dir.file("card"));
        Save(names.back(), pieces[i]);
    }

    const analysis::Result one = analysis::AnalyzeFile(dir.file("whole.csv"), SeasonSettings());
    const analysis::Season season = analysis::AnalyzeSeason({dir.file("card")}, SeasonSettings());
    ExpectSameBursts(season.result, one);
    EXPECT_EQ(season.result.messages, one.messages);
    EXPECT_FALSE(season.unreadable());

    ASSERT_EQ(season.files.size(), pieces.size());
    size_t bursts = 0;
    bool cutInsideASecond = false, burstAcrossABoundary = false;
    const auto& all = season.result.sensors[0].bursts;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const analysis::SeasonFile& f = season.files[i];
        SCOPED_TRACE(f.path);
        // Files must be listed in time order, which is the reverse of their names.
        EXPECT_EQ(f.path, names[i]) << "in time order";
        EXPECT_EQ(f.status, Status::Analysed);
        EXPECT_TRUE(f.note.empty()) << f.note;
        // firstBurst is the running total of the bursts in the files before this one.
        EXPECT_EQ(f.firstBurst, bursts);
        bursts += f.bursts;
        // A fractional start time means the file begins between two samples of the same second.
        if (f.span.first != std::floor(f.span.first)) cutInsideASecond = true;
        // A burst that starts before a later file's first time and is meant to run past it was cut
        // across the boundary. Its expected length is expectedSamples / rate seconds.
        for (const analysis::BurstResult& b : all)
            if (i > 0 && b.startTime < f.span.first &&
                b.startTime + b.expectedSamples / b.rate > f.span.first)
                burstAcrossABoundary = true;
    }
    EXPECT_EQ(bursts, all.size());
    EXPECT_TRUE(cutInsideASecond) << "the fixture cuts a file between two samples of one second";
    EXPECT_TRUE(burstAcrossABoundary) << "the fixture cuts a burst";

    // Each file alone cuts bursts short at its ends: that is what the season mends.
    size_t alone = 0;
    // Analysed alone, each file ends its edge bursts early, so the pieces together hold more
    // bursts than the season does.
    for (const std::string& name : names)
        alone += analysis::AnalyzeFile(name, SeasonSettings()).sensors[0].bursts.size();
    EXPECT_GT(alone, all.size());
}

TEST_P(AnalysisSeason, RepeatedAndOverlappingFilesAreSaidAndCountedOnce) {
    const sim::SeaFileOptions o = SeasonOptions(GetParam());
    const std::vector<std::string> pieces = CutFiles(o);
    ASSERT_GE(pieces.size(), 4u);
    TempDir dir("kelvara-season");
    std::vector<std::string> names;
    for (size_t i = 0; i < pieces.size(); ++i) {
        names.push_back(dir.file("file" + std::to_string(i) + ".csv"));
        Save(names.back(), pieces[i]);
    }
    // The baseline uses only the clean pieces, before any repeated or overlapping copy is added.
    const analysis::Season clean = analysis::AnalyzeSeason({dir.path().string()}, SeasonSettings());

    // An upload made twice; and a copy of the file before midnight that
    // runs on into the next day's file (its data lines, cut at a sample).
    Save(dir.file("again.csv"), pieces[0]);
    size_t day = 1;
    // The first piece after the first that has a midnight header time is the next day's file.
    while (day < pieces.size() &&
           pieces[day].find("Date & Time,2026-03-06T00:00:00") == std::string::npos)
        ++day;
    ASSERT_LT(day, pieces.size());
    // day must be at least 2, so that the file before midnight is not pieces[0], the file
    // again.csv repeats.
    ASSERT_GE(day, 2u);
    // Skips the next day's header, which ends at the first empty CR LF line, keeping only its data
    // lines.
    const std::string next = pieces[day].substr(pieces[day].find("\r\n\r\n") + 4);
    // Cutting at a D1,C0 line past the middle ends the copy on a whole sample.
    const size_t cut = next.find("D1,C0,", next.size() / 2);
    Save(dir.file("longer.csv"), pieces[day - 1] + next.substr(0, cut));

    const analysis::Season season =
        analysis::AnalyzeSeason({dir.path().string()}, SeasonSettings());
    ExpectSameBursts(season.result, clean.result);
    EXPECT_FALSE(season.unreadable());
    auto find = [&](const std::string& path) -> const analysis::SeasonFile& {
        for (const analysis::SeasonFile& f : season.files)
            if (f.path == path) return f;
        ADD_FAILURE() << "no " << path;
        return season.files.front();
    };
    const analysis::SeasonFile& again = find(dir.file("again.csv"));
    const analysis::SeasonFile& first = find(names[0]);
    // Either copy of the first file may be read first, so the test only requires one to be
    // Analysed and the other to be Repeat.
    EXPECT_EQ(std::min(again.status, first.status), Status::Analysed);
    EXPECT_EQ(std::max(again.status, first.status), Status::Repeat);
    const analysis::SeasonFile& repeat = again.status == Status::Repeat ? again : first;
    // The repeat's note begins with "repeats " and the path of the other copy.
    EXPECT_EQ(
        repeat.note.rfind("repeats " + (&repeat == &again ? names[0] : dir.file("again.csv")), 0),
        0u)
        << repeat.note;
    EXPECT_EQ(repeat.bursts, 0u);

    // The longer copy starts with the file before midnight and holds more:
    // it is read first, that file repeats it, and the next day's overlaps it.
    EXPECT_EQ(find(dir.file("longer.csv")).status, Status::Analysed);
    // The longer copy is analysed first, so the original file before midnight is its repeat.
    EXPECT_EQ(find(names[day - 1]).status, Status::Repeat);
    const analysis::SeasonFile& overlap = find(names[day]);
    EXPECT_EQ(overlap.status, Status::Overlap);
    EXPECT_EQ(overlap.note.rfind("overlaps " + dir.file("longer.csv") + " from ", 0), 0u)
        << overlap.note;
    // The overlapping file reports how much of its span was repeated, and how many periods.
    EXPECT_GT(overlap.span.repeated, 0);
    EXPECT_GT(overlap.span.periods, 0);
}

INSTANTIATE_TEST_SUITE_P(Sampling, AnalysisSeason, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that begins after a gap (sampling stopped between two files) starts
// a new burst at its header's time, not where the count of periods ran to.
TEST(AnalysisSeasonFiles, AGapBetweenFilesEndsTheBurst) {
    SeasonCase c{"continuous", 0, 0};
    sim::SeaFileOptions o = SeasonOptions(c);
    const std::vector<std::string> pieces = CutFiles(o);
    ASSERT_GE(pieces.size(), 3u);
    analysis::Analyzer a(SeasonSettings());
    // File 1 is skipped between feeding file 0 and file 2, so the timeline has a gap; nextFile
    // marks the file boundary.
    a.feed(pieces[0].data(), pieces[0].size());
    a.nextFile();
    a.feed(pieces[2].data(), pieces[2].size());  // file 2 missing: a gap
    const analysis::Result r = a.finish();
    const auto& spans = a.fileSpans();
    ASSERT_EQ(spans.size(), 2u);
    bool startsAtFile = false;
    for (const analysis::BurstResult& b : r.sensors[0].bursts) {
        EXPECT_FALSE(b.startTime < spans[1].first &&
                     b.startTime + b.expectedSamples / b.rate > spans[1].first)
            << "no burst runs across the gap";
        if (b.startTime == spans[1].first) startsAtFile = true;
    }
    EXPECT_TRUE(startsAtFile);
    // More than 60 s lie between the last time of file 0 and the first time of file 2.
    EXPECT_GT(spans[1].first - spans[0].last, 60.0);
}

TEST(AnalysisSeasonFiles, WhatCannotBeReadIsNamed) {
    TempDir dir("kelvara-season");
    std::filesystem::create_directories(dir.file("empty"));
    std::filesystem::create_directories(dir.file("card"));
    Save(dir.file("card/notes.txt"), "nothing of the instrument here\n");
    Save(dir.file("card/.hidden"), "D1,C0,4\n");
    Save(dir.file("card/out.csv.partial"), "D1,C0,4\n");
    // The inputs are a missing path, an empty directory, and a directory given twice that holds no
    // instrument data.
    const analysis::Season s = analysis::AnalyzeSeason(
        {dir.file("missing.csv"), dir.file("empty"), dir.file("card"), dir.file("card")},
        SeasonSettings());
    // Exactly four entries come back from these inputs.
    ASSERT_EQ(s.files.size(), 4u);
    EXPECT_TRUE(s.unreadable());
    auto note = [&](const std::string& path) {
        for (const analysis::SeasonFile& f : s.files)
            if (f.path == path) return f.note;
        return std::string("(absent)");
    };
    // The note ends with the system's text for the error.
    EXPECT_EQ(note(dir.file("missing.csv")), "cannot open: No such file or directory");
    EXPECT_EQ(note(dir.file("empty")), "a directory without files to analyse");
    EXPECT_EQ(note(dir.file("card/notes.txt")), "left alone: no data lines, not a stored file");
    EXPECT_TRUE(s.result.sensors[0].bursts.empty());

    // AnalyzeFile given a directory says so in its first message.
    const analysis::Result asFile = analysis::AnalyzeFile(dir.file("empty"), SeasonSettings());
    ASSERT_FALSE(asFile.messages.empty());
    EXPECT_EQ(asFile.messages.front(), dir.file("empty") + " is a directory, not a file");
}

}  // namespace
