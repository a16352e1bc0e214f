// Throughput and memory of the wave and tide analysis on a month of data.
//
//   build/bench_analysis [days] [rate]      (default 30 days at 4 Hz)
//
// The simulator writes a continuous file of `days` days at `rate` Hz into
// /tmp (removed at the end); then, in a child process of its own so that its
// peak resident memory is its own, the analysis reads it through
// AnalyzeFile and writes its NetCDF. Reported: the file's size, the CPU time and the rate of file
// text per CPU second, the wall time, the bursts, the child's peak resident
// memory; and for scale the rate of merely reading the file.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/export_netcdf.h"
#include "sim/sea_file.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double days = argc > 1 ? std::atof(argv[1]) : 30.0;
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
    std::printf("file: %.0f days at %d Hz, %.1f MB, written by the simulator in %.1f s\n", days, rate, mb, written);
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
        std::printf("analysis with NetCDF: %.2f s CPU, %.2f s wall, %.0f MB/s of file text per CPU second "
                    "(goal >= 400), %zu bursts, %zu messages%s%s\n",
                    cpu, w, mb / cpu, r.sensors[0].bursts.size(), r.messages.size(),
                    written ? "" : ", NetCDF failed: ", error.c_str());
        std::fflush(stdout);
        _exit(r.sensors[0].bursts.empty() || !written ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("analysis peak resident memory: %.1f MB (goal <= 40)\n", double(usage.ru_maxrss) / 1024.0);
    unlink(path);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
