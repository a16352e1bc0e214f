// kelvara-cli against the paced kelvara-sim over a pseudo-terminal, in real
// time, as a script runs it:
//   - `info`: from the process's start to its printed output and exit
//     (goal: at most 2.5 s, the pace of the configuration read itself);
//   - `set` of 5 settings, each written and confirmed, in an order the
//     rules between them ask for (goal: at most 3 s, from start to exit);
//   - `upload`: the transfer's throughput as a share of the stop-and-wait
//     wire limit (goal: at least 95 %, as the panel, bench/bench_files_pty),
//     timed by the simulator's wire log from the "OF" command to the "$E2!".
//
// Run from the build directory (kelvara-cli and kelvara-sim beside it):
//   build/bench_cli [runs of info and of set, default 5]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/flash_card.h"
#include "tests/cli_support.h"
#include "tests/sim_process.h"

namespace {

constexpr double kWireBytesPerSecond = 11520.0;  // 115200 baud, 8N1
const char kClock[] = "2026-03-05T07:04:09";

double WireLogTime(const std::string& log, const std::string& marker) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(marker) != std::string::npos) return std::atof(line.c_str());
    return -1;
}

// Runs `cli` (DEVICE inserted after its first word) `runs` times, each
// against a fresh paced kelvara-sim with `simArgs`, from the process's start
// to its exit; prints the median and the worst against `goal` seconds.
void Timed(const char* what, int runs, const std::vector<std::string>& simArgs,
           const std::vector<std::string>& cli, double goal) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> args = simArgs;
        args.insert(args.begin(), {"--clock", kClock});
        SimProcess sim(args);
        std::vector<std::string> words = cli;
        words.insert(words.begin() + 1, sim.line());
        const auto start = std::chrono::steady_clock::now();
        const CliRun run = RunCli(words);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (run.status != 0) std::printf("  run %d failed: %s", i + 1, run.err.c_str());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "kelvara-cli %s, paced kelvara-sim, %d runs: median %.3f s, worst %.3f s "
        "(goal <= %.1f s)\n",
        what, runs, seconds[seconds.size() / 2], seconds.back(), goal);
}

void Info(int runs) { Timed("info", runs, {}, {"info"}, 2.5); }

// At 32 Hz the sensors fit only after the rate is lowered: the request's
// order is not the order of writing.
void Set(int runs) {
    Timed("set of 5 settings", runs, {"--rate", "32"},
          {"set", "external=5", "rate=8", "burst-length=20", "burst-interval=120", "time-tag=off"},
          3.0);
}

void Upload(const std::string& dir) {
    const int number = 2;  // about 280 KB
    sim::Config config;
    config.clockStart = kClock;
    sim::Engine reference(config);
    reference.poll(0.0);
    const std::string original = *sim::FindFile(reference.state(), number);
    const std::string log = dir + "/wire.log", out = dir + "/up.csv";
    SimProcess sim({"--clock", kClock, "--log", log});
    const CliRun run = RunCli({"upload", sim.line(), std::to_string(number), "-o", out}, 600);
    sim.stop();
    std::ifstream in(out, std::ios::binary);
    std::stringstream copy;
    copy << in.rdbuf();
    const double seconds = WireLogTime(log, "RX OF,2,") >= 0
                               ? WireLogTime(log, "TX $E2!") - WireLogTime(log, "RX OF,2,")
                               : -1;
    const double blocks = static_cast<double>((original.size() + 511) / 512);
    const double limit = (original.size() + 3 * blocks + 4 + 6 * blocks) / kWireBytesPerSecond;
    std::printf("kelvara-cli upload of file %d, %zu bytes, paced kelvara-sim: exit %d\n", number,
                original.size(), run.status);
    std::printf("  %.3f s; stop-and-wait wire limit %.3f s -> %.1f %% (goal >= 95 %%); copy %s\n",
                seconds, limit, 100.0 * limit / seconds,
                copy.str() == original ? "identical" : "DIFFERS");
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/kelvara-bench-cli-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    Info(runs);
    Set(runs);
    Upload(pattern);
    std::filesystem::remove_all(pattern);
    return 0;
}
