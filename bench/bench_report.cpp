// How long the deployment report of a month takes, and how big it is.
//
//   build/bench_report [days] [rate]      (default 30 days at 8 Hz)
//
// The simulator writes a continuous file of `days` days at `rate` Hz into
// /tmp (removed at the end); the analysis reads it as kelvara-cli report
// does, and the report is drawn into a PDF beside it. Reported: the
// analysis's and the drawing's wall and CPU time (the drawing includes
// starting the offscreen application that draws text), the bursts, the
// PDF's size.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis.h"
#include "bench/process_clock.h"
#include "report/report.h"
#include "sim/sea_file.h"

namespace {

using bench::CpuSeconds;
using bench::WallSeconds;

}  // namespace

int main(int argc, char** argv) {
    const double days = argc > 1 ? std::atof(argv[1]) : 30.0;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 8;
    char path[] = "/tmp/kelvara-bench-report-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 1;
    close(fd);
    const std::string pdf = std::string(path) + ".pdf";

    sim::SeaFileOptions o;
    o.config.clockStart = "2026-03-01T00:00:00";
    o.config.sampleRate = rate;
    o.config.burstLength = 0;
    o.config.burstInterval = 60;
    o.config.sea.tideAmplitude = 0.8;
    o.durationSeconds = days * 86400.0;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        std::string error;
        if (!sim::WriteSeaFile(o, file, nullptr, &error)) {
            std::fprintf(stderr, "bench_report: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("file: %.0f days at %d Hz, %.1f MB\n", days, rate,
                double(std::filesystem::file_size(path)) / 1e6);

    double cpu = CpuSeconds(), wall = WallSeconds();
    analysis::Settings s;
    s.sensors = {{1, 10.0}};
    const analysis::Result r = analysis::AnalyzeFile(path, s);
    std::printf("analysis: %.2f s wall, %.2f s CPU, %zu bursts\n", WallSeconds() - wall,
                CpuSeconds() - cpu, r.sensors.empty() ? size_t(0) : r.sensors[0].bursts.size());

    cpu = CpuSeconds();
    wall = WallSeconds();
    std::string error;
    const bool written = report::WriteReport(r, {path}, pdf, &error);
    std::printf("report: %.2f s wall, %.2f s CPU, %.0f KB%s%s\n", WallSeconds() - wall,
                CpuSeconds() - cpu, written ? double(std::filesystem::file_size(pdf)) / 1e3 : 0.0,
                written ? "" : ", failed: ", error.c_str());
    unlink(path);
    if (written && !std::getenv("KELVARA_KEEP_REPORT")) unlink(pdf.c_str());
    if (written && std::getenv("KELVARA_KEEP_REPORT")) std::printf("kept: %s\n", pdf.c_str());
    return written ? 0 : 1;
}
