// Processor use of the program, Qt face and all, while both charts plot the
// live stream of the paced simulated instrument (kelvara-sim on a
// pseudo-terminal) at 32 Hz with four sensors (the most the instrument's
// budget of 128 samples a second allows at 32 Hz; with the sample-period line
// five lines a period) for 60 s, in real time. Goal: at most 10 % of one core.
// On an X display (Xvfb) the X server's share is reported beside it.
//   xvfb-run -s '-screen 0 1920x1080x24' build/bench_charts_cpu [seconds] [--autoscale]
//   QT_QPA_PLATFORM=offscreen build/bench_charts_cpu [seconds]
// --autoscale: both charts' y autoscale on, where the build has it.
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "bench/real_time.h"
#include "charts/chart_state.h"
#include "link/link_state.h"
#include "platform/model/model.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "tests/resource_path.h"
#include "ui/kelvara_ids.h"

namespace {

// Starts kelvara-sim beside this executable; returns its pid and the device
// path it prints first.
pid_t StartSimulator(std::string* device) {
    const std::filesystem::path sim =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelvara-sim";
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(sim.c_str(), "kelvara-sim", "--rate", "32", "--external", "1", "--stream",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') *device += c;
    return pid;  // the pipe stays open: the simulator may print more
}

// Switches the y autoscale of both charts on, as the charts' Autoscale
// buttons do; false when a chart refuses it.
bool AutoscaleOn(int panel) {
    return SetChartAttribute(panel, PANEL_CHARTRAWDATA, ATTR_CHART_AUTOSCALE, 1) >= 0 &&
           SetChartAttribute(panel, PANEL_CHARTPROCESSEDDATA, ATTR_CHART_AUTOSCALE, 1) >= 0;
}

void RunFor(double seconds) {
    QTimer::singleShot(static_cast<int>(seconds * 1000), [] { QuitUserInterface(0); });
    RunUserInterface();
}

long long ChartPoints(int panel, int control) {
    return model::FindControl(panel, control)->chart.total;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60.0;
    bool autoscale = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--autoscale") autoscale = true;
        else seconds = std::atof(argv[i]);
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string device;
    const pid_t sim = StartSimulator(&device);
    if (sim <= 0 || device.empty()) {
        std::fprintf(stderr, "kelvara-sim did not start (build the kelvara-sim target)\n");
        return 1;
    }
    const int port = AddSerialDevice(device);
    UseQtFace();
    OverrideResourceFile("Kelvara.uir", KelvaraResourcePath().c_str());
    const int panel = PrepareMainPanel(argc, argv);
    if (panel <= 0) return 1;
    DisplayPanel(panel);

    bench::Commit(panel, PANEL_COMPORT, ComPort, port);
    bench::Commit(panel, PANEL_RAWPLOTXASIS, RawPlotXAsis, 4);  // 60 s window
    bench::PlotEveryTrace(panel, 4);                            // trace 2: external device 2

    if (autoscale && !AutoscaleOn(panel)) std::printf("autoscale: refused, fixed scales\n");

    RunFor(5.0);  // connect and settle
    const pid_t xServer = bench::XServerPid();
    const long long points0 = ChartPoints(panel, PANEL_CHARTRAWDATA);
    const double cpu0 = bench::CpuSeconds(), wall0 = Timer();
    const double x0 = xServer ? bench::ProcessCpuSeconds(xServer) : 0;
    RunFor(seconds);
    const double cpu = bench::CpuSeconds() - cpu0, wall = Timer() - wall0;
    const double x = xServer ? bench::ProcessCpuSeconds(xServer) - x0 : 0;
    const long long points = ChartPoints(panel, PANEL_CHARTRAWDATA) - points0;

    std::printf("link state %d, stream %d Hz, %lld raw-chart points in %.1f s (%.0f per s)\n",
                linkState, streamSampleRate, points, wall, points / wall);
    std::printf(
        "Qt face (%s), real time: processor time %.2f s in %.1f s: %.1f %% of one core "
        "(goal <= 10 %%)",
        bench::FaceName(), cpu, wall, 100.0 * cpu / wall);
    if (xServer) std::printf("; X server %.1f %%", 100.0 * x / wall);
    std::printf("\n");
    std::fflush(stdout);
    TearDownMainPanel(panel);
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    return 0;
}
