// Processor use of the program, Qt face and all, while both charts plot the
// live stream of the paced simulated instrument (kelvara-sim on a
// pseudo-terminal) at 32 Hz with four sensors (the most the instrument's
// budget of 128 samples a second allows at 32 Hz) for 60 s. Goal: at most 10 %
// of one core.
//   build/bench_charts_cpu [seconds]        (QT_QPA_PLATFORM=offscreen without a display)
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "base/state.h"
#include "platform/model/model.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

std::filesystem::path SourceDir() {
    const std::string path = __FILE__;
    return path.substr(0, path.rfind("/bench/"));
}

// Starts kelvara-sim beside this executable; returns its pid and the device
// path it prints first.
pid_t StartSimulator(std::string* device) {
    const std::filesystem::path sim = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelvara-sim";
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

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

void RunFor(double seconds) {
    QTimer::singleShot(static_cast<int>(seconds * 1000), [] { QuitUserInterface(0); });
    RunUserInterface();
}

void Commit(int panel, int control, CtrlCallbackPtr callback, int value) {
    SetCtrlVal(panel, control, value);
    callback(panel, control, EVENT_COMMIT, nullptr, 0, 0);
}

long long ChartPoints(int panel, int control) { return model::FindControl(panel, control)->chart.total; }

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string device;
    const pid_t sim = StartSimulator(&device);
    if (sim <= 0 || device.empty()) {
        std::fprintf(stderr, "kelvara-sim did not start (build the kelvara-sim target)\n");
        return 1;
    }
    const int port = AddSerialDevice(device);
    UseQtFace();
    OverrideResourceFile("Kelvara.uir", (SourceDir() / "ui/Kelvara.uir").c_str());
    const int panel = PrepareMainPanel(argc, argv);
    if (panel <= 0) return 1;
    DisplayPanel(panel);

    Commit(panel, PANEL_COMPORT, ComPort, port);
    Commit(panel, PANEL_RAWPLOTXASIS, RawPlotXAsis, 4);  // 60 s window
    Commit(panel, PANEL_RAWTRACE1, RawTrace1, 1);        // pressure
    Commit(panel, PANEL_RAWTRACE2, RawTrace2, 4);        // external device 2
    Commit(panel, PANEL_RAWTRACE3, RawTrace3, 3);        // water temperature
    Commit(panel, PANEL_RAWTRACE4, RawTrace4, 1);        // pressure again
    Commit(panel, PANEL_PROCESSEDTRACE1, ProcessedTrace1, 3);  // wave surface
    Commit(panel, PANEL_PROCESSEDTRACE2, ProcessedTrace2, 1);  // water depth
    Commit(panel, PANEL_PROCESSEDTRACE4, ProcessedTrace4, 2);  // tide level
    Commit(panel, PANEL_RAWSTARTSTOP, RawStartStop, 1);
    Commit(panel, PANEL_PROCESSEDSTARTSTOP, ProcessedStartStop, 1);

    RunFor(5.0);  // connect and settle
    const long long points0 = ChartPoints(panel, PANEL_CHARTRAWDATA);
    const double cpu0 = CpuSeconds(), wall0 = Timer();
    RunFor(seconds);
    const double cpu = CpuSeconds() - cpu0, wall = Timer() - wall0;
    const long long points = ChartPoints(panel, PANEL_CHARTRAWDATA) - points0;

    std::printf("link state %d, stream %d Hz, %lld raw-chart points in %.1f s (%.0f per s)\n", linkState,
                streamSampleRate, points, wall, points / wall);
    std::printf("processor time %.2f s in %.1f s: %.1f %% of one core (goal <= 10 %%)\n", cpu, wall,
                100.0 * cpu / wall);
    std::fflush(stdout);
    TearDownMainPanel(panel);
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    return 0;
}
