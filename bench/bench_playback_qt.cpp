// Playback of a one-hour 8 Hz stored file at speed 64 as the user sees it: the
// program on the Qt face, in real time, on the display DISPLAY names (an X
// server such as Xvfb) or offscreen, with all four raw traces and three
// processed traces plotting. 28,800 sample periods at 512 a second take
// 56.25 s; goal: within 5 % of that. Reports the processor time of the program
// and, on X, of the X server beside it.
//   xvfb-run -s '-screen 0 1920x1080x24' build/bench_playback_qt [speed]
//   QT_QPA_PLATFORM=offscreen build/bench_playback_qt [speed]
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "bench/real_time.h"
#include "bench/stored_file.h"
#include "files/files_state.h"
#include "files/playback_state.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "tests/resource_path.h"
#include "ui/kelvara_ids.h"

namespace {

// The user picks `path` in the file dialog the next File > Open shows.
void AnswerFileDialog(const std::string& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return AnswerFileDialog(path);  // not shown yet
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, through QDialog
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int speed = argc > 1 ? std::atoi(argv[1]) : 64;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/kelvara-bench-playback-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern, path = dir + "/hour.csv";
    constexpr int kRate = 8, kPeriods = 3600 * kRate;
    {
        std::ofstream out(path, std::ios::binary);
        out << bench::StoredFile(kPeriods, kRate);
    }

    UseQtFace();
    OverrideResourceFile("Kelvara.uir", KelvaraResourcePath().c_str());
    const int panel = PrepareMainPanel(argc, argv);
    if (panel <= 0) return 1;
    DisplayPanel(panel);
    bench::Commit(panel, PANEL_PLOTSOURCESELECT, PlotSourceSelect, 1);
    bench::PlotEveryTrace(panel, 2);  // trace 2: the pressure sensor's temperature
    QApplication::processEvents();

    const pid_t xServer = bench::XServerPid();
    AnswerFileDialog(path);
    Openfile(GetPanelMenuBar(panel), MENUBAR_FILE_OPEN, nullptr, panel);
    if (!playbackFileOpen) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    bench::Commit(panel, PANEL_SELECTFILESPEED, SelectFileSpeed, speed);
    const double cpu0 = bench::CpuSeconds(), x0 = xServer ? bench::ProcessCpuSeconds(xServer) : 0;
    const double wall0 = Timer();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (playback.playbackEnd) QuitUserInterface(0);
    });
    watch.start(20);
    RunUserInterface();
    const double wall = Timer() - wall0, cpu = bench::CpuSeconds() - cpu0;
    const double x = xServer ? bench::ProcessCpuSeconds(xServer) - x0 : 0;

    const double ideal = kPeriods / double(kRate) / speed;
    std::printf("playback of one hour at 8 Hz, speed %d, Qt face (%s), real time:\n", speed,
                bench::FaceName());
    std::printf("  %.2f s against %.2f s: %+.1f %% (goal within 5 %%)\n", wall, ideal,
                100.0 * (wall - ideal) / ideal);
    std::printf("  processor time %.2f s: %.1f %% of one core", cpu, 100.0 * cpu / wall);
    if (xServer) std::printf("; X server %.1f %%", 100.0 * x / wall);
    std::printf("\n");
    std::fflush(stdout);
    TearDownMainPanel(panel);
    std::filesystem::remove_all(dir);
    return 0;
}
