// Cost of one data line through RawDataPlot with the processing on for all
// four traces. The panel model runs under the layer's face of last resort (no
// widgets, nothing recorded), so the figures are the program's own work plus
// the panel model's bookkeeping.
//   build/bench_charts [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/panel_bindings.h"
#include "app/startup.h"
#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

std::string ResourcePath() {
    std::string path = __FILE__;
    return path.substr(0, path.rfind("/bench/")) + "/ui/Kelvara.uir";
}

// The main panel; raw plotting and processing on, trace i
// on the pressure of device `devices[i]` in processing mode `modes[i]`, the
// averaging of every trace finished with a 32 Hz stream.
void Prepare(const int (&devices)[4], const int (&modes)[4]) {
    ResetProgramState();
    RegisterKelvaraResourceNames();
    char name[] = "bench_charts";
    char* argv[] = {name, nullptr};
    InitRuntime(1, argv);
    SetMainPanel(LoadPanel(0, ResourcePath().c_str(), KELVARA_MAIN_PANEL));
    if (mainPanel < 0) {
        std::fprintf(stderr, "cannot load %s: %s\n", ResourcePath().c_str(),
                     LastLoadError().c_str());
        std::exit(1);
    }
    for (int i = 0; i < 4; ++i) {
        rawChart.traceSelection[i] = {devices[i], 1};
        processing.processMode[i] = modes[i];
    }
    ChartStateToChange().rawPlotOn = 1;
    processing.processingOn = 1;
    ChartStateToChange().xAxisInSeconds = 1;
    RawDataPlot("D1,C0,32");
    // Two wave periods of 5 s at 32 Hz: 320 samples per trace, and the set-up.
    for (int n = 0; n < 330; ++n) {
        RawDataPlot("D1,C1,+1.00234");
        for (int d = 2; d <= 4; ++d) {
            char line[32];
            std::snprintf(line, sizeof line, "D%d,C1,+1.0%d", d, n % 10);
            RawDataPlot(line);
        }
    }
}

// The common line: one pressure that feeds all four traces, each processed as
// wave surface (the costliest mode: the pressure response factor, three
// exponentials per trace).
void BM_PressureLineFourWaveTraces(benchmark::State& state) {
    Prepare({1, 1, 1, 1}, {3, 3, 3, 3});
    for (auto _ : state) RawDataPlot("D1,C1,+1.00234");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PressureLineFourWaveTraces);

// One pressure line per trace, modes water depth, tide, wave, wave.
void BM_PressureLinesMixedModes(benchmark::State& state) {
    Prepare({1, 2, 3, 4}, {1, 2, 3, 3});
    const char* lines[4] = {"D1,C1,+1.00234", "D2,C1,+1.01", "D3,C1,+0.99", "D4,C1,+1.02"};
    int n = 0;
    for (auto _ : state) RawDataPlot(lines[n++ & 3]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PressureLinesMixedModes);

// A whole 32 Hz sample period of 5 devices (9 lines): the sample-period line
// plots one point on each chart, then the Kelvara's pressure and temperatures
// and four external pressures. Reported per line.
void BM_SamplePeriodOfFiveDevicesPerLine(benchmark::State& state) {
    Prepare({1, 2, 3, 4}, {3, 3, 2, 1});
    const char* lines[] = {"D1,C0,32",     "D1,C1,+1.00234", "D1,C4,+12.50",
                           "D1,C6,+11.75", "D2,C1,+1.01",    "D3,C1,+0.99",
                           "D4,C1,+1.02",  "D5,C1,+1.03",    "D1,C9,12:30:05"};
    int n = 0;
    for (auto _ : state) {
        RawDataPlot(lines[n]);
        if (++n == 9) n = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePeriodOfFiveDevicesPerLine);

}  // namespace

BENCHMARK_MAIN();
