// The first run of `kelvara --simulate`: from the main panel displayed to live
// data on both charts (raw trace 1 plotting device 1's pressure, processed
// trace 1 its water depth), without a click. The program's own start-up on the
// Qt face in real time, with the simulated instrument paced on its own thread,
// five starts in one process. Goal: at most 5 s.
//
//   build/bench_first_run        (offscreen unless DISPLAY is set)
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/model/model.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "sim/embedded.h"
#include "tests/qt/pump.h"
#include "ui/kelvara_ids.h"

namespace {

// Points on a chart since its last clear.
long long Plotted(int panel, int chart) {
    const model::Control* c = model::FindControl(panel, chart);
    return c ? static_cast<long long>(c->chart.total) : 0;
}

double Value(int panel, int control) {
    double v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

// Both charts plot, and their trace-1 displays show a pressure and a depth.
bool LiveData(int panel) {
    return Plotted(panel, PANEL_CHARTRAWDATA) > 0 && Plotted(panel, PANEL_CHARTPROCESSEDDATA) > 0 &&
           Value(panel, PANEL_RAWVALUE1) > 1.0 && Value(panel, PANEL_PROCESSEDVALUE1) > 1.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        ResetProgramState();
        const std::string device = StartEmbeddedSimulator(true);
        if (device.empty()) {
            std::fprintf(stderr, "bench_first_run: the simulated instrument did not start\n");
            return 1;
        }
        const int simulatedPort = AddSerialDevice(device);
        UseQtFace();
        const int panel = PrepareMainPanel(argc, argv);
        if (panel <= 0) return 1;
        QElapsedTimer clock;
        clock.start();
        if (ShowMainPanel(panel, simulatedPort) < 0) return 1;
        const bool live = Pump(30000, [&] { return LiveData(panel); });
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (live) {
            times.push_back(seconds);
            std::printf(
                "  start %d: live data %.3f s after the panel was displayed (pressure %.3f bar, "
                "depth %.2f m)\n",
                run, seconds, Value(panel, PANEL_RAWVALUE1), Value(panel, PANEL_PROCESSEDVALUE1));
        } else {
            std::fprintf(stderr, "bench_first_run: start %d showed no live data in 30 s\n", run);
        }
        TearDownMainPanel(panel);
        StopEmbeddedSimulator();
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf(
        "kelvara --simulate: panel displayed -> live data on both charts (Qt face, real time, %zu "
        "starts):\n",
        times.size());
    std::printf("  min %.3f s  median %.3f s  max %.3f s  (goal <= 5 s)\n", times.front(),
                times[times.size() / 2], times.back());
    return 0;
}
