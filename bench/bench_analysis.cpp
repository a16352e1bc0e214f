// Throughput and memory of the wave and tide analysis on a month of data.
//
//   build/bench_analysis [days] [rate]      (default 31 days at 4 Hz)
//
// The simulator writes a continuous file of `days` days at `rate` Hz into
// /tmp, and the same days as the instrument's daily files (a new file at
// each midnight) into a directory beside it (both removed at the end). Then:
//   - in a child process of its own (so that its peak resident memory is its
//     own) the library reads the month through AnalyzeFile;
//   - kelvara-cli (beside this program) analyses the month with a CSV and a
//     NetCDF, then the directory of daily files as one season, and the two
//     CSVs must be the same (goal: >= 400 MB of file text per CPU second and
//     <= 40 MB resident, each);
//   - kelvara-cli is stopped with SIGINT and SIGTERM while it reads the month,
//     /dev/zero and a silent pipe: the time from the signal to its exit
//     (goal: <= 0.5 s).
// Reported: sizes, CPU and wall times, rates, bursts, peak resident memory;
// and for scale the rate of merely reading the file.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/export_netcdf.h"
#include "bench/process_clock.h"
#include "sim/sea_file.h"

namespace {

using bench::CpuSeconds;
using bench::WallSeconds;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CliPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelvara-cli").string();
}

pid_t StartCli(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<std::string> words = args;
        std::string exe = CliPath();
        std::vector<char*> argv{exe.data()};
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

struct CliRun {
    int status = -1;
    double cpu = 0, wall = 0, residentMb = 0;
};

CliRun RunCli(const std::vector<std::string>& args) {
    CliRun r;
    const double w0 = WallSeconds();
    const pid_t pid = StartCli(args);
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    r.wall = WallSeconds() - w0;
    r.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
            1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    r.residentMb = double(u.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Seconds from the signal to the exit of kelvara-cli reading `input` (it is
// given `lead` seconds to get going first).
double StopTime(const std::string& input, int signal, const std::string& out, double lead) {
    const pid_t pid = StartCli({"analyze", input, "--sensor-height", "10", "--csv", out + ".csv",
                                "--netcdf", out + ".nc"});
    std::this_thread::sleep_for(std::chrono::duration<double>(lead));
    const double t0 = WallSeconds();
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    return WallSeconds() - t0;
}

void Print(const char* what, const CliRun& r, double mb, size_t rows) {
    std::printf(
        "kelvara-cli analyze %s: exit %d, %.2f s CPU, %.2f s wall, %.0f MB/s of file text per CPU "
        "second "
        "(goal >= 400), peak resident %.1f MB (goal <= 40), %zu CSV rows\n",
        what, r.status, r.cpu, r.wall, mb / r.cpu, r.residentMb, rows);
}

}  // namespace

int main(int argc, char** argv) {
    const double days = argc > 1 ? std::atof(argv[1]) : 31.0;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 4;
    char path[] = "/tmp/kelvara-bench-analysis-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 1;
    close(fd);

    sim::SeaFileOptions o;
    o.config.clockStart = "2026-03-01T00:00:00";
    o.config.sampleRate = rate;
    o.config.burstLength = 0;
    o.config.burstInterval = 60;
    o.durationSeconds = days * 86400.0;
    double wall = WallSeconds();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        std::string error;
        if (!sim::WriteSeaFile(o, file, nullptr, &error)) {
            std::fprintf(stderr, "bench_analysis: %s\n", error.c_str());
            return 1;
        }
    }
    const double written = WallSeconds() - wall;
    // The same days as the instrument's daily files.
    const std::string daysDir = std::string(path) + "-days";
    std::filesystem::create_directories(daysDir);
    {
        std::vector<std::unique_ptr<std::ofstream>> files;
        auto open = [&](int number) {
            char name[32];
            std::snprintf(name, sizeof name, "/%04d.CSV", number);
            files.push_back(std::make_unique<std::ofstream>(daysDir + name, std::ios::binary));
            return files.back().get();
        };
        sim::SeaFileOptions daily = o;
        daily.config.newFileDays = 1;
        daily.fileLimit = ~size_t(0);  // daily files only, as many as days
        daily.nextFile = open;
        std::string error;
        if (!sim::WriteSeaFile(daily, *open(1), nullptr, &error)) {
            std::fprintf(stderr, "bench_analysis: %s\n", error.c_str());
            return 1;
        }
    }

    // Reading alone, for scale (the file is in the page cache by now).
    long long size = 0;
    double readCpu = CpuSeconds();
    {
        std::FILE* f = std::fopen(path, "rb");
        std::vector<char> chunk(256 << 10);
        size_t got;
        unsigned sum = 0;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) {
            size += (long long)got;
            sum += unsigned(chunk[got / 2]);
        }
        std::fclose(f);
        if (sum == 1) std::puts("");
    }
    readCpu = CpuSeconds() - readCpu;
    const double mb = double(size) / 1e6;
    std::printf("file: %.0f days at %d Hz, %.1f MB, written by the simulator in %.1f s\n", days,
                rate, mb, written);
    std::printf("reading alone: %.2f s CPU, %.0f MB/s\n", readCpu, mb / readCpu);
    std::fflush(stdout);

    const pid_t child = fork();
    if (child == 0) {
        const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
        analysis::Settings s;
        s.sensors = {{1, 10.0}};
        s.latitude = 54.25;
        s.longitude = -3.5;
        s.station = "bench";
        const analysis::Result r = analysis::AnalyzeFile(path, s);
        // As `kelvara-cli analyze FILE --netcdf OUT` does: the NetCDF too.
        const std::string nc = std::string(path) + ".nc";
        std::string error;
        const bool written = analysis::WriteNetcdfFile(r, 0, nc, &error);
        unlink(nc.c_str());
        const double cpu = CpuSeconds() - cpu0, w = WallSeconds() - wall0;
        std::printf(
            "analysis with NetCDF: %.2f s CPU, %.2f s wall, %.0f MB/s of file text per CPU second "
            "(goal >= 400), %zu bursts, %zu messages%s%s\n",
            cpu, w, mb / cpu, r.sensors[0].bursts.size(), r.messages.size(),
            written ? "" : ", NetCDF failed: ", error.c_str());
        std::fflush(stdout);
        _exit(r.sensors[0].bursts.empty() || !written ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("analysis peak resident memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    // kelvara-cli: the month in one file, then as a season of daily files.
    const std::string out = std::string(path) + "-out";
    size_t dailyFiles = 0;
    long long dailyBytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(daysDir))
        ++dailyFiles, dailyBytes += (long long)e.file_size();
    const CliRun month = RunCli({"analyze", path, "--sensor-height", "10", "--csv",
                                 out + "-month.csv", "--netcdf", out + "-month.nc"});
    const std::string monthCsv = Slurp(out + "-month.csv");
    const size_t rows = size_t(std::count(monthCsv.begin(), monthCsv.end(), '\n')) - 1;
    Print("of the month in one file", month, mb, rows);
    const CliRun season = RunCli({"analyze", daysDir, "--sensor-height", "10", "--csv",
                                  out + "-season.csv", "--netcdf", out + "-season.nc"});
    const std::string seasonCsv = Slurp(out + "-season.csv");
    std::printf("(%zu daily files, %.1f MB)\n", dailyFiles, double(dailyBytes) / 1e6);
    Print("of the daily files as one season", season, double(dailyBytes) / 1e6,
          size_t(std::count(seasonCsv.begin(), seasonCsv.end(), '\n')) - 1);
    const bool same = !monthCsv.empty() && seasonCsv == monthCsv;
    std::printf("season CSV %s the month's\n", same ? "identical to" : "DIFFERS FROM");
    ok = ok && same && month.status == 0 && season.status == 0;

    // Stopping: the worst of a few signals on each input.
    const std::string fifo = std::string(path) + "-pipe";
    mkfifo(fifo.c_str(), 0600);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // a writer that says nothing
    for (const std::string& input : {std::string(path), std::string("/dev/zero"), fifo}) {
        double worst = 0;
        for (int signal : {SIGINT, SIGTERM, SIGINT, SIGTERM})
            worst = std::max(worst, StopTime(input, signal, out + "-stop", 1.0));
        std::printf(
            "kelvara-cli analyze %s: stopped by SIGINT/SIGTERM within %.3f s at worst of 4 (goal "
            "<= 0.5 s)\n",
            input == path   ? "of the month"
            : input == fifo ? "of a silent pipe"
                            : "/dev/zero",
            worst);
    }
    close(writer);

    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        const std::string name = e.path().string();
        if (name.rfind(std::string(path) + "-", 0) == 0 && name != daysDir)
            std::filesystem::remove(e.path());
    }
    std::filesystem::remove_all(daysDir);
    unlink(path);
    return ok ? 0 : 1;
}
