// Synchronising the instrument's clock on the machine's real clock: how long
// after the PC's second turns the set-clock command is ready (the instrument
// is set to the start of that second, so this is the error it gets), and how
// much of a core the wait for the next second takes.
//   build/bench_settings [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "link/link_state_owner.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// Beside the sources; __FILE__ may be relative to the build folder, where the
// executable lies.
std::string ResourcePath() {
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("/bench/")) + "/ui/Kelvara.uir";
    if (!path.empty() && path[0] != '/')
        path = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/" + path;
    return path;
}

// The main panel on the layer's own face: the machine's clock, no widgets.
void Prepare() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    ResetProgramState();
    RegisterKelvaraResourceNames();
    char name[] = "bench_settings";
    char* argv[] = {name, nullptr};
    InitRuntime(1, argv);
    SetMainPanel(LoadPanel(0, ResourcePath().c_str(), KELVARA_MAIN_PANEL));
    if (mainPanel < 0) {
        std::fprintf(stderr, "cannot load %s: %s\n", ResourcePath().c_str(),
                     LastLoadError().c_str());
        std::exit(1);
    }
    // The command is formatted and kept in lastCommand, not written.
    LinkStateToChange().comPort = 0;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void BM_SyncToPcLateness(benchmark::State& state) {
    Prepare();
    double latenessSum = 0, latenessMax = 0, cpu = 0, wall = 0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        SyncToPC(mainPanel, PANEL_SYNCTOPC, EVENT_COMMIT, nullptr, 0, 0);
        // How far into the second the command was ready.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const double intoSecond =
            std::chrono::duration<double>(now - std::chrono::floor<std::chrono::seconds>(now))
                .count();
        cpu += CpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        latenessSum += intoSecond;
        if (intoSecond > latenessMax) latenessMax = intoSecond;
    }
    state.counters["late_ms_mean"] = 1000.0 * latenessSum / static_cast<double>(state.iterations());
    state.counters["late_ms_max"] = 1000.0 * latenessMax;
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0.0;
}
BENCHMARK(BM_SyncToPcLateness)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
