// kelvara-cli's upload and record against kelvara-sim over a pseudo-terminal:
// the copy byte for byte (also through damaged blocks), an upload cut off by
// the instrument's death, a recording checked against what the instrument
// sent; and the usage errors.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/sea_file.h"
#include "tests/cli_support.h"
#include "tests/sim_process.h"
#include "tests/temp_dir.h"

namespace {

// Each test file keeps its own copy in its own anonymous namespace, so the expected card files and
// the simulators agree within each file.
const char kClock[] = "2026-03-05T07:04:09";

std::string CardFile(int number) { return ::CardFile(number, kClock); }

// SetUp's ASSERT ends a test before its body when the executable was not built; each test gets a
// fresh TempDir.
class CliTransfer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ExecutableDir() / "kelvara-cli"))
            << "build kelvara-cli";
    }
    TempDir dir{"kelvara-cli"};
};

TEST_F(CliTransfer, UploadCopiesTheFileByteForByteThroughDamagedBlocks) {
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        // Blocks 2 and 5 each damaged twice should give at least 2 × 2 = 4 resend requests.
        int resends;  // at least this many "of,3"
    } cases[] = {
        {"clean", {}, 0},
        {"blocks 2 and 5 damaged twice each",
         {"--fault", "badblock=2,5", "--fault", "badblock-repeat=2"},
         4},
    };
    const std::string expected = CardFile(1);
    // With 512-byte blocks (1024 bytes are blocks 1 and 2 further on), more than 10000 bytes means
    // some 20 blocks, enough to reach block 5.
    ASSERT_GT(expected.size(), 10000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One log per case, named after it, so the resend count is not mixed between cases.
        const std::string log = dir.file(std::string(c.what) + ".log");
        std::vector<std::string> args{"--no-pace", "--clock", kClock, "--log", log};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        SimProcess sim(args);
        const std::string device = sim.line();
        const std::string out = dir.file("up.csv");
        const CliRun run = RunCli({"upload", device, "1", "-o", out});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Slurp(out), expected);
        // After a successful copy no .partial file is left beside the output.
        EXPECT_FALSE(std::filesystem::exists(out + ".partial"));
        EXPECT_TRUE(run.out.empty()) << "status goes to standard error";
        EXPECT_NE(run.err.find("file 1: " + std::to_string(expected.size()) + " bytes to " + out),
                  std::string::npos)
            << run.err;
        // The simulator is stopped before its log is read for the resend count.
        sim.stop();
        const auto commands = WireLogCommands(log);
        EXPECT_GE(std::count(commands.begin(), commands.end(), "of,3"), c.resends);
    }
}

TEST_F(CliTransfer, UploadThatCannotCompleteKeepsThePartialFileAndFails) {
    {
        SCOPED_TRACE("a block that stays damaged");
        SimProcess sim({"--no-pace", "--clock", kClock, "--fault", "badblock=3", "--fault",
                        "badblock-repeat=100"});
        const std::string out = dir.file("damaged.csv");
        const CliRun run = RunCli({"upload", sim.line(), "1", "-o", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(std::filesystem::exists(out));
        ASSERT_TRUE(std::filesystem::exists(out + ".partial"));
        EXPECT_EQ(Slurp(out + ".partial"), CardFile(1).substr(0, 1024));  // blocks 1 and 2
        EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(out + ".partial"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    {
        SCOPED_TRACE("the instrument killed mid-way");
        SimProcess sim({"--clock", kClock});  // paced: the 280 KB file takes some 25 s
        const std::string device = sim.line();
        const std::string out = dir.file("killed.csv");
        CliProcess cli({"upload", device, "2", "-o", out});
        // file_size with an error_code returns the largest uintmax_t when the file is not there
        // yet, which is above 20000, so the `&& !e` is what keeps the wait going.
        std::error_code e;
        ASSERT_TRUE(cli.waitFor([&] {
            return std::filesystem::file_size(out + ".partial", e) > 20000 && !e;
        })) << cli.sofar().err;
        // Killed at once rather than stopped, so the upload ends without a reply.
        sim.killNow();
        const CliRun run = cli.finish();
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(std::filesystem::exists(out));
        const std::string partial = Slurp(out + ".partial");
        EXPECT_GE(partial.size(), 20000u);
        // Whatever reached the partial file must be the start of the card file, byte for byte.
        EXPECT_EQ(partial, CardFile(2).substr(0, partial.size()));
        EXPECT_NE(run.err.find(device), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("partial"), std::string::npos) << run.err;
    }
}

TEST_F(CliTransfer, CtrlCStopsAnUploadAsTheUsersAbortAndKeepsThePartialFile) {
    const std::string log = dir.file("wire.log");
    SimProcess sim({"--clock", kClock, "--log", log});  // paced: some 25 s for file 2
    const std::string device = sim.line();
    const std::string out = dir.file("stopped.csv");
    CliProcess cli({"upload", device, "2", "-o", out});
    std::error_code e;
    ASSERT_TRUE(cli.waitFor([&] {
        return std::filesystem::file_size(out + ".partial", e) > 5000 && !e;
    })) << cli.sofar().err;
    // SIGINT stands for Ctrl-C; the CLI still ends with status 1 and keeps the partial file.
    cli.signal(SIGINT);
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("upload of file 2: interrupted; "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" bytes kept in " + out + ".partial\n"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    const std::string partial = Slurp(out + ".partial");
    EXPECT_EQ(partial, CardFile(2).substr(0, partial.size()));
    sim.stop();
    const auto commands = WireLogCommands(log);
    ASSERT_FALSE(commands.empty());
    // The last command the simulator received must be "of,4", sent after the interrupt.
    EXPECT_EQ(commands.back(), "of,4") << "the instrument is told to stop";
}

TEST_F(CliTransfer, RecordWritesThePanelsFileOfWhatTheInstrumentSent) {
    const std::string log = dir.file("wire.log");
    // 32 Hz for two seconds: as many sample periods as a minute at 1 Hz.
    SimProcess sim({"--no-pace", "--stream", "--rate", "32", "--log", log});
    const std::string device = sim.line();
    const std::string out = dir.file("rec.csv");
    const CliRun run = RunCli({"record", device, "-o", out, "--for", "2s"});
    EXPECT_EQ(run.status, 0) << run.err;
    sim.stop();

    std::istringstream file(Slurp(out));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // getline splits at "\n", so each line must still end in "\r"; the ASSERT stops at the
        // first line that does not.
        ASSERT_FALSE(line.empty() || line.back() != '\r') << "every line ends CR LF";
        lines.push_back(line.substr(0, line.size() - 1));
    }
    // Nine header lines, of which the ones at index 3, 5 and 6 are not checked, then at least one
    // data line.
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[0], " Kelvara Ver,3.07,");
    EXPECT_EQ(lines[1], " Part #,KV-4200-WT-05-1-SS");
    EXPECT_EQ(lines[2], " Serial #,KV10457");
    EXPECT_EQ(lines[4].rfind(" Sample rate,", 0), 0u);
    EXPECT_EQ(lines[7], " NewFileLength,Continuous");
    EXPECT_EQ(lines[8], "");
    const std::vector<std::string> data(lines.begin() + 9, lines.end());
    // What was recorded is one unbroken run of what the instrument sent.
    const std::vector<std::string> sent = WireLogSent(log, "D");
    // std::search finds the recorded data lines as one contiguous run of the "D" lines the
    // simulator sent, so nothing was dropped, reordered or added in between.
    EXPECT_NE(std::search(sent.begin(), sent.end(), data.begin(), data.end()), sent.end());
    // Two seconds at 32 Hz is 64 sample periods; 50 leaves room for fewer.
    EXPECT_GE(std::count(data.begin(), data.end(), "D1,C0,32"), 50);  // two seconds at 32 Hz
}

TEST_F(CliTransfer, RecordEndsCompleteOnCtrlC) {
    SimProcess sim({"--no-pace", "--stream", "--rate", "32"});
    const std::string out = dir.file("rec.csv");
    CliProcess cli({"record", sim.line(), "-o", out});
    std::error_code e;
    // Waiting for over 2000 bytes also ensures the file is long enough for the two-character check
    // at the end.
    ASSERT_TRUE(cli.waitFor([&] { return std::filesystem::file_size(out, e) > 2000 && !e; }))
        << cli.sofar().err;
    cli.signal(SIGINT);
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string text = Slurp(out);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line is whole";
}

TEST(CliUsage, MistakesExitWithTwoAndOneLineNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "no command"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"fly"}, "unknown command 'fly'"},
        {{"info"}, "no DEVICE"},
        {{"info", "/dev/null", "--yaml"}, "unknown option --yaml"},
        {{"set", "/dev/null"}, "no NAME=VALUE"},
        {{"set", "/dev/null", "rate"}, "'rate' is not NAME=VALUE"},
        {{"set", "/dev/null", "speed=3"}, "unknown setting 'speed'"},
        {{"set", "/dev/null", "rate=fast"}, "rate: 'fast' is not a whole number"},
        {{"set", "/dev/null", "time-tag=maybe"}, "time-tag: say on or off"},
        {{"set", "/dev/null", "start=tomorrow"}, "start: say off, on or YYYY-MM-DDThh:mm"},
        {{"set", "/dev/null", "outputs=local,usb"}, "'usb' is not local, bluetooth or shore"},
        {{"clock", "/dev/null"}, "say sync, read or compare"},
        {{"clock", "/dev/null", "stop"}, "unknown action 'stop'"},
        {{"files", "/dev/null", "7"}, "unexpected '7'"},
        {{"upload", "/dev/null", "2"}, "no output FILE"},
        {{"upload", "/dev/null", "-o", "f.csv"}, "no file NUMBER"},
        {{"upload", "/dev/null", "two", "-o", "f.csv"}, "'two' is not a file number"},
        {{"upload", "/dev/null", "2", "-o"}, "-o needs a value"},
        {{"record", "/dev/null", "-o", "f.csv", "--for", "soon"}, "'soon' is not a duration"},
        {{"analyze"}, "no FILE"},
        {{"analyze", "f.csv", "--water", "brackish"}, "--water: say salt or fresh"},
        {{"analyze", "f.csv", "--sensor-height", "-3"}, "--sensor-height: '-3'"},
        {{"analyze", "f.csv", "--atmosphere", "nowhere.csv"},
         "neither a pressure in bar nor a CSV"},
        {{"analyze", "f.csv", "--k-min", "2"}, "--k-min: '2' is not between 0 and 1"},
        {{"analyze", "f.csv", "--latitude", "91", "--longitude", "3"}, "--latitude: '91'"},
        {{"analyze", "f.csv", "--latitude", "54", "--longitude", "east"}, "--longitude: 'east'"},
        {{"analyze", "f.csv", "--latitude", "54"}, "--latitude and --longitude go together"},
        {{"analyze", "f.csv", "--max-filled", "150"}, "--max-filled: '150' is not 0 to 100"},
    };
    for (const Case& c : cases) {
        // The words joined with spaces for the trace; the case with no arguments shows an empty
        // string.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        // /dev/null is never opened here: each mistake is reported before any device is used.
        const CliRun run = RunCli(c.args, 30);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(CliUsage, HelpAndVersionForEverySubcommand) {
    EXPECT_EQ(RunCli({"--version"}).out, "kelvara-cli 1.0.0\n");
    for (const char* command :
         {"ports", "info", "set", "clock", "files", "new-file", "upload", "record", "analyze"}) {
        SCOPED_TRACE(command);
        const CliRun run = RunCli({command, "--help"}, 30);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind(std::string("Usage: kelvara-cli ") + command, 0), 0u) << run.out;
    }
    const CliRun set = RunCli({"set", "--help"}, 30);
    for (const char* name :
         {"rate=", "burst-length=", "burst-interval=", "new-file=", "time-tag=", "pressure=",
          "temperature=", "water-temperature=", "external=", "start=", "bluetooth=", "outputs="})
        EXPECT_NE(set.out.find(std::string("  ") + name), std::string::npos) << name;
}

TEST(CliUsage, ADeviceThatCannotBeOpenedIsNamedAndExitsWithOne) {
    const CliRun run = RunCli({"info", "/dev/kelvara-no-such-device"}, 30);
    EXPECT_EQ(run.status, 1);
    // The whole message is the device path and the system's error text, on one line.
    EXPECT_EQ(run.err, "kelvara-cli: /dev/kelvara-no-such-device: No such file or directory\n");
}

}  // namespace

namespace {

TEST(CliAnalyze, SummarisesEachFileAndExportsTheBursts) {
    TempDir dir("kelvara-cli-analyze");
    // kClock comes from the anonymous namespace above; both are the same namespace in this file,
    // so it is visible here.
    sim::SeaFileOptions options;
    options.config.clockStart = kClock;
    options.durationSeconds = 2100;  // two windows of 1024 s and a short one
    {
        std::ofstream file(dir.file("sea.csv"), std::ios::binary);
        ASSERT_TRUE(sim::WriteSeaFile(options, file, nullptr, nullptr));
    }
    const CliRun run =
        RunCli({"analyze", dir.file("sea.csv"), "--sensor-height", "10", "--csv",
                dir.file("out.csv"), "--netcdf", dir.file("out.nc"), "--latitude", "54.25",
                "--longitude", "-3.5", "--station", "Walney pier", "--max-filled", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With a 10 m sensor height the mean depth begins "20.", while the run below without a height
    // gives "10.": the height adds 10 m.
    EXPECT_EQ(run.out.rfind(dir.file("sea.csv") + ": 3 bursts, mean depth 20.", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    EXPECT_EQ(run.err.find("sensor on the bed"), std::string::npos) << "a height was given";
    std::istringstream csv(Slurp(dir.file("out.csv")));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header,
              "time,depth_m,tide_m,hm0_m,tp_s,tm01_s,tm02_s,h13_m,hmax_m,tz_s,flags,filled_pct\r");
    EXPECT_GT(std::filesystem::file_size(dir.file("out.nc")), 0u);
    // The station's options reach the NetCDF; the command line is its history.
    EXPECT_EQ(
        std::system(("/usr/bin/python3 -W error -c \"import xarray as xr; d = xr.open_dataset('" +
                     dir.file("out.nc") +
                     "'); a = d.attrs; assert float(d.lat) == 54.25 and float(d.lon) == -3.5; "
                     "assert 'Walney pier' in a['title'] and a['max_filled_pct'] == 20; "
                     "assert a['history'].endswith('--max-filled 20'), a['history']\"")
                        .c_str()),
        0);

    // One unreadable file makes the exit status 1, yet the readable one is still summarised; with
    // no --sensor-height a warning says the depth assumes a sensor on the bed.
    const CliRun bed = RunCli({"analyze", dir.file("sea.csv"), dir.file("missing.csv")});
    EXPECT_EQ(bed.status, 1) << "one file could not be read";
    EXPECT_NE(bed.err.find("the depth assumes a sensor on the bed"), std::string::npos);
    EXPECT_NE(bed.err.find("kelvara-cli: " + dir.file("missing.csv") + ": "), std::string::npos)
        << bed.err;
    EXPECT_NE(bed.out.find(dir.file("sea.csv") + ": 3 bursts, mean depth 10."), std::string::npos)
        << bed.out;
}

}  // namespace
