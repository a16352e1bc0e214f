// Link benchmark in real time: the program on the Qt face (offscreen) and
// kelvara-sim (paced at 115200 baud) on a pseudo-terminal. Measures the time
// from choosing the port to "Connected", five times (goal: at most 2.5 s).
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "link/link.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "tests/qt/e2e_support.h"
#include "ui/kelvara_ids.h"

namespace fs = std::filesystem;

namespace {

// The connect wait compares this text with "Connected".
std::string Status(int panel) {
    std::string text;
    GetCtrlVal(panel, PANEL_STATUS, &text);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is the default unless the caller set a platform. It is set before the Qt face
    // starts so Qt sees it.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UseQtFace();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "bench_link_pty: the Qt face could not start\n");
        return 1;
    }
    // Checked here so a missing simulator ends the run with 1 before any panel is shown.
    const fs::path simulator = ExecutableDir() / "kelvara-sim";
    if (!fs::exists(simulator)) {
        std::fprintf(stderr, "bench_link_pty: build kelvara-sim first\n");
        return 1;
    }
    // The process id in the name keeps concurrent runs apart. The same link path goes to the
    // simulator through --link and to AddSerialDevice, so one port number serves all five runs.
    const fs::path dir =
        fs::temp_directory_path() / ("kelvara-bench-link-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path link = dir / "instrument";

    const int panel = e2e::ShowMainPanel();
    if (panel <= 0) {
        std::fprintf(stderr, "bench_link_pty: %s\n", LastLoadError().c_str());
        return 1;
    }
    const int number = AddSerialDevice(link.string());

    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        e2e::Simulator sim({"--link", link.string(), "--rate", "1"});
        if (sim.device().empty()) {
            std::fprintf(stderr, "bench_link_pty: kelvara-sim did not start\n");
            break;
        }
        GetComPortList(panel);
        SetCtrlVal(panel, PANEL_COMPORT, number);
        QElapsedTimer clock;
        // The clock starts before the ComPort commit, so the time includes the commit handler.
        clock.start();
        ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
        const bool connected = Pump(30000, [&] { return Status(panel) == "Connected"; });
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (connected) times.push_back(seconds);
        else std::fprintf(stderr, "bench_link_pty: run %d did not connect\n", run);
        // Changing the port and then stopping the simulator leaves each run to connect from
        // scratch.
        ChangeComport(panel, PANEL_CHANGECOMPORT, EVENT_COMMIT, nullptr, 0, 0);
        sim.stop();
    }
    DiscardPanel(panel);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    // Runs that did not connect are left out. The median is times[size/2]: the third of five, or
    // the upper middle of four.
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf(
        "choose port -> Connected (Qt face, kelvara-sim paced on a pseudo-terminal, %zu runs):\n",
        times.size());
    std::printf("  min %.3f s  median %.3f s  max %.3f s  (goal <= 2.5 s)\n", times.front(),
                times[times.size() / 2], times.back());
    return 0;
}
