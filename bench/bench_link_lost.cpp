// How soon the panel shows a lost link: the program on the Qt face (offscreen)
// connected to kelvara-sim (paced, streaming 4 Hz) over a pseudo-terminal; the
// simulator then ends (its pseudo-terminal hangs up) and the benchmark times
// the span from asking it to end to the status "Not Connected" with its light
// off and the line beside it telling of the loss. Five runs. Goal: at most 1.5 s.
//
//   build/bench_link_lost
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "link/link.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "tests/qt/e2e_support.h"
#include "ui/kelvara_ids.h"

namespace fs = std::filesystem;

namespace {

std::string Text(int panel, int control) {
    std::string text;
    GetCtrlVal(panel, control, &text);
    return text;
}

bool ShownLost(int panel) {
    int dimmed = 0;
    GetCtrlAttribute(panel, PANEL_LINKLED, ATTR_DIMMED, &dimmed);
    return Text(panel, PANEL_STATUS) == "Not Connected" && dimmed &&
           Text(panel, PANEL_LINKREASON).rfind("Lost the instrument", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UseQtFace();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "bench_link_lost: the Qt face could not start\n");
        return 1;
    }
    if (!fs::exists(ExecutableDir() / "kelvara-sim")) {
        std::fprintf(stderr, "bench_link_lost: build kelvara-sim first\n");
        return 1;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("kelvara-bench-lost-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path link = dir / "instrument";
    ResetProgramState();  // the subsystems' rows of the reply table, as start-up adds them
    const int panel = e2e::ShowMainPanel();
    if (panel <= 0) {
        std::fprintf(stderr, "bench_link_lost: %s\n", LastLoadError().c_str());
        return 1;
    }
    const int number = AddSerialDevice(link.string());

    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        e2e::Simulator sim({"--link", link.string(), "--rate", "4", "--stream"});
        if (sim.device().empty()) {
            std::fprintf(stderr, "bench_link_lost: kelvara-sim did not start\n");
            break;
        }
        GetComPortList(panel);
        SetCtrlVal(panel, PANEL_COMPORT, number);
        ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
        if (!Pump(30000, [&] { return Text(panel, PANEL_STATUS) == "Connected"; })) {
            std::fprintf(stderr, "bench_link_lost: run %d did not connect\n", run);
            ChangeComport(panel, PANEL_CHANGECOMPORT, EVENT_COMMIT, nullptr, 0, 0);
            continue;
        }
        Pump(1500);  // connected for a while, data flowing
        QElapsedTimer clock;
        clock.start();
        sim.stop();  // SIGTERM; returns once the process (and its terminal) has gone
        const double ended = clock.nsecsElapsed() / 1e9;
        if (Pump(30000, [&] { return ShownLost(panel); })) {
            const double shown = clock.nsecsElapsed() / 1e9;
            times.push_back(shown);
            std::printf(
                "  run %d: shown lost %.3f s after the end was asked (the simulator took %.3f s to "
                "go)\n",
                run, shown, ended);
        } else {
            std::fprintf(stderr, "bench_link_lost: run %d never showed the loss (%s beside %s)\n",
                         run, Text(panel, PANEL_STATUS).c_str(),
                         Text(panel, PANEL_LINKREASON).c_str());
        }
        ChangeComport(panel, PANEL_CHANGECOMPORT, EVENT_COMMIT, nullptr, 0, 0);
    }
    e2e::CloseMainPanel(panel);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf(
        "instrument ends -> panel shows the lost link (Qt face, %s, kelvara-sim on a "
        "pseudo-terminal, %zu runs):\n",
        std::getenv("QT_QPA_PLATFORM"), times.size());
    std::printf("  min %.3f s  median %.3f s  max %.3f s  (goal <= 1.5 s)\n", times.front(),
                times[times.size() / 2], times.back());
    return 0;
}
