// kelvara-cli analyze as a batch tool: a season of files in one call, exit 1
// when nothing could be analysed, Ctrl-C and SIGTERM on endless inputs, the
// outputs as .partial until complete, and the options for the library's
// settings. It runs the built kelvara-cli as a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/sea_file.h"
#include "tests/cli_support.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Save(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A day and a half across two midnights, as one file and as the instrument's
// daily files; the files are named against their order in time.
struct Card {
    TempDir dir{"kelvara-cli-season"};
    std::vector<std::string> days;
    Card() {
        sim::SeaFileOptions o;
        o.config.clockStart = "2026-03-05T20:00:00";
        o.config.sampleRate = 2;
        o.config.burstInterval = 0;
        o.config.newFileDays = 1;
        o.config.externalSensors = 1;
        o.durationSeconds = 30 * 3600;
        std::ofstream whole(dir.file("whole.txt"), std::ios::binary);
        EXPECT_TRUE(sim::WriteSeaFile(o, whole, nullptr, nullptr));
        fs::create_directories(dir.file("card"));
        std::vector<std::unique_ptr<std::ofstream>> streams;
        auto open = [&](int number) {
            days.push_back(dir.file("card/day-" + std::string(1, char('z' - number)) + ".txt"));
            streams.push_back(std::make_unique<std::ofstream>(days.back(), std::ios::binary));
            return streams.back().get();
        };
        o.nextFile = open;
        EXPECT_TRUE(sim::WriteSeaFile(o, *open(1), nullptr, nullptr));
    }
};

TEST(CliAnalyzeSeason, DailyFilesGiveTheWholeFilesBurstsInOneCsv) {
    Card card;
    ASSERT_GE(card.days.size(), 3u);  // two midnights, and the instrument's 8 MB limit
    const size_t n = card.days.size();
    const CliRun whole = RunCli({"analyze", card.dir.file("whole.txt"), "--sensor-height", "10",
                                 "--csv", card.dir.file("whole.csv")});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const CliRun season =
        RunCli({"analyze", card.dir.file("card"), "--sensor-height", "10", "--csv",
                card.dir.file("season.csv"), "--netcdf", card.dir.file("season.nc")});
    ASSERT_EQ(season.status, 0) << season.err;
    // The same words as for the one file, about the season, and none about files in order.
    std::string said = whole.err;
    for (size_t at; (at = said.find(card.dir.file("whole.txt"))) != std::string::npos;)
        said.replace(at, card.dir.file("whole.txt").size(), "analyze");
    EXPECT_EQ(season.err, said);
    const std::string rows = Slurp(card.dir.file("whole.csv"));
    EXPECT_GT(Lines(rows).size(), 100u);
    EXPECT_EQ(Slurp(card.dir.file("season.csv")), rows);
    EXPECT_GT(fs::file_size(card.dir.file("season.nc")), 0u);
    EXPECT_FALSE(fs::exists(card.dir.file("season.csv.partial")));
    EXPECT_FALSE(fs::exists(card.dir.file("season.nc.partial")));

    // One line a file, in time order, then the season's.
    const std::vector<std::string> out = Lines(season.out);
    ASSERT_EQ(out.size(), n + 1) << season.out;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(out[i].rfind(card.days[i] + ": ", 0), 0u) << out[i];
    EXPECT_EQ(out[n].substr(0, out[n].find(", mean")),
              "all " + std::to_string(n) + " files: " + std::to_string(Lines(rows).size() - 1) +
                  " bursts");

    // One CSV a file: the same rows, each burst in the file it begins in.
    std::vector<std::string> args = {"analyze"};
    args.insert(args.end(), card.days.rbegin(), card.days.rend());
    for (const std::string& a : {"--sensor-height", "10", "--csv"}) args.push_back(a);
    args.push_back(card.dir.file("each") + "/");
    const CliRun each = RunCli(args);
    ASSERT_EQ(each.status, 0) << each.err;
    std::vector<std::string> seen;
    for (const std::string& day : card.days) {
        const std::vector<std::string> lines =
            Lines(Slurp(card.dir.file("each/" + fs::path(day).stem().string() + ".csv")));
        ASSERT_FALSE(lines.empty());
        seen.insert(seen.end(), lines.begin() + 1, lines.end());
    }
    const std::vector<std::string> all = Lines(rows);
    EXPECT_EQ(seen, std::vector<std::string>(all.begin() + 1, all.end()));

    // A copy of a day is said, not counted: the totals stay.
    fs::copy_file(card.days[1], card.dir.file("card/copy.txt"));
    const CliRun again = RunCli({"analyze", card.dir.file("card"), "--sensor-height", "10", "--csv",
                                 card.dir.file("again.csv")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Slurp(card.dir.file("again.csv")), rows);
    EXPECT_NE(again.err.find(": repeats "), std::string::npos) << again.err;
}

TEST(CliAnalyzeSeason, OptionsReachTheAnalysis) {
    Card card;
    const std::string file = card.days[0];
    auto rows = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"analyze", file,    "--sensor-height",
                                         "10",      "--csv", card.dir.file("o.csv")};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return Lines(Slurp(card.dir.file("o.csv")));
    };
    const std::vector<std::string> plain = rows({});
    ASSERT_GT(plain.size(), 2u);
    EXPECT_EQ(plain[1].substr(0, 20), "2026-03-05T20:00:00Z");
    EXPECT_EQ(rows({"--utc-offset", "-3.5"})[1].substr(0, 20), "2026-03-05T23:30:00Z")
        << "times written in UTC";
    const std::vector<std::string> external = rows({"--device", "2"});
    ASSERT_EQ(external.size(), plain.size());
    EXPECT_NE(external[1], plain[1]) << "device 2 sits 0.5 m deeper";
    const std::vector<std::string> noTail = rows({"--no-tail"});
    ASSERT_EQ(noTail.size(), plain.size());
    EXPECT_NE(noTail[1], plain[1]);
    // Hm0 (the fourth column) without the tail is the part below the cut alone.
    auto hm0 = [](const std::string& row) {
        std::istringstream in(row);
        std::string field;
        for (int i = 0; i < 4; ++i) std::getline(in, field, ',');
        return std::stod(field);
    };
    EXPECT_LT(hm0(noTail[1]), hm0(plain[1]));
}

TEST(CliAnalyzeSeason, UsageErrorsOfTheNewOptionsExitWithTwo) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"analyze", "f.csv", "--device", "17"},
                                               {"analyze", "f.csv", "--device", "1.5"},
                                               {"analyze", "f.csv", "--utc-offset", "15"},
                                               {"analyze", "f.csv", "--utc-offset", "east"},
                                               {"analyze", "f.csv", "--atmosphere", "/tmp"}}) {
        SCOPED_TRACE(args[2] + " " + args[3]);
        const CliRun run = RunCli(args, 30);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(args[2]), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// Inputs with nothing to analyse: exit 1, said on standard error, and no
// output left behind, not even an empty CSV.
TEST(CliAnalyzeBatch, NothingToAnalyseExitsWithOneAndWritesNothing) {
    TempDir dir("kelvara-cli-nothing");
    const std::string header =
        " Kelvara Ver,3.07,\r\n Part #,KV-4200-WT-05-1-SS\r\n Serial #,KV10457\r\n"
        " Date & Time,2026-03-05T07:04:00\r\n Sample rate,4,Hz\r\n Burst Length,0,Min.\r\n"
        " Burst Interval,60,Min.\r\n NewFileLength,Continuous\r\n\r\n";
    std::string temperatures = header, binary;
    for (int i = 0; i < 4000; ++i) temperatures += "D1,C0,4\r\nD1,C4,+12.53\r\nD1,C6,+12.38\r\n";
    for (int i = 0; i < 100000; ++i) binary += char((i * 7919 + 13) % 251);
    Save(dir.file("header.csv"), header);
    Save(dir.file("temperatures.csv"), temperatures);
    Save(dir.file("binary.bin"), binary);
    { std::ofstream zeros(dir.file("zeros.bin"), std::ios::binary); }
    fs::resize_file(dir.file("zeros.bin"), 2ull << 30);  // 2 GB of zeros (sparse)
    fs::create_directories(dir.file("nofiles"));
    struct Case {
        std::vector<std::string> inputs;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{dir.file("header.csv")}, "no pressure lines"},
        {{dir.file("temperatures.csv")}, "no pressure lines"},
        {{dir.file("binary.bin")}, "nothing could be analysed"},
        {{dir.file("zeros.bin")}, "nothing could be analysed"},
        {{dir.file("nofiles")}, dir.file("nofiles") + ": a directory without files"},
        {{dir.file("header.csv"), dir.file("temperatures.csv")}, "nothing could be analysed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs.front());
        std::vector<std::string> args = {"analyze"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        for (const char* a : {"--sensor-height", "1", "--csv", "out.csv", "--netcdf", "out.nc"})
            args.push_back(a);
        for (std::string& a : args)
            if (a == "out.csv" || a == "out.nc") a = dir.file(a);
        const CliRun run = RunCli(args, 300);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        for (const char* left : {"out.csv", "out.nc", "out.csv.partial", "out.nc.partial"})
            EXPECT_FALSE(fs::exists(dir.file(left))) << left;
    }
}

// Ctrl-C and SIGTERM stop the reading of an endless input: a device that
// never ends, a pipe that stays silent, a pipe nobody writes to. The output
// is left as .partial, never as a complete-looking file.
TEST(CliAnalyzeBatch, SignalsStopEndlessInputsAndLeaveOnlyPartialOutputs) {
    TempDir dir("kelvara-cli-stop");
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string input;
        int signal;
        bool writer;  // a writer holds the pipe open and says nothing
    };
    const std::vector<Case> cases = {{"zeros, Ctrl-C", "/dev/zero", SIGINT, false},
                                     {"zeros, SIGTERM", "/dev/zero", SIGTERM, false},
                                     {"silent pipe, SIGTERM", fifo, SIGTERM, true},
                                     {"pipe without a writer, Ctrl-C", fifo, SIGINT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int writer = c.writer ? open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
        const std::string out = dir.file(std::string("out-") + std::to_string(&c - cases.data()));
        CliProcess cli({"analyze", c.input, "--sensor-height", "1", "--csv", out + ".csv",
                        "--netcdf", out + ".nc"});
        // Started: its outputs are there as .partial.
        ASSERT_TRUE(cli.waitFor([&] { return fs::exists(out + ".nc.partial"); }, 60));
        cli.signal(c.signal);
        const CliRun run = cli.finish(60);
        if (writer >= 0) close(writer);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(out + ".csv.partial"));
        EXPECT_FALSE(fs::exists(out + ".csv"));
        EXPECT_FALSE(fs::exists(out + ".nc"));
    }
}

}  // namespace
