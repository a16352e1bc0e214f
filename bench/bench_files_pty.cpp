// Upload throughput over a pseudo-terminal with the Qt face and kelvara-sim,
// in real time: against the paced simulator as a share of the wire limit of
// the stop-and-wait transfer (goal: at least 95 %), and against the unpaced
// simulator in bytes per second (goal: at least 1 MB/s).
//
// Run from the build directory (kelvara-sim must sit beside it):
//   QT_QPA_PLATFORM=offscreen build/bench_files_pty
// KELVARA_BENCH_WIRE_LOG=PATH also has kelvara-sim write its wire logs to
// PATH.paced and PATH.unpaced (the logging slows the unpaced run).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "tests/qt/e2e_support.h"
#include "ui/kelvara_ids.h"

namespace {

constexpr double kWireBytesPerSecond = 11520.0;  // 115200 baud, 8N1

void Run(bool paced, int fileNumber, const std::string& dir) {
    const std::string clock = "2026-03-05T07:04:09";
    std::vector<std::string> args = {"--files", "3", "--clock", clock};
    if (!paced) args.push_back("--no-pace");
    if (std::getenv("KELVARA_BENCH_WIRE_LOG")) {
        args.push_back("--log");
        args.push_back(std::string(std::getenv("KELVARA_BENCH_WIRE_LOG")) +
                       (paced ? ".paced" : ".unpaced"));
    }
    e2e::Simulator simulator(args);
    sim::Config config;
    config.clockStart = clock;
    sim::Engine reference(config);
    reference.poll(0.0);
    const std::string original = *sim::FindFile(reference.state(), fileNumber);

    ResetProgramState();
    const int panel = e2e::ShowMainPanel();
    const int port = AddSerialDevice(simulator.device());
    GetComPortList(panel);
    SetCtrlVal(panel, PANEL_COMPORT, port);
    ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
    if (!Pump(30000, [] { return linkState == 4; })) {
        std::printf("  no connection to kelvara-sim\n");
        return;
    }
    e2e::PopupAnswerer popups;
    popups.path = dir + "/upload" + (paced ? "-paced" : "-unpaced") + ".csv";
    SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, fileNumber);
    SetCtrlVal(panel, PANEL_UPLOADFILE, 1);
    UpLoadFile(panel, PANEL_UPLOADFILE, EVENT_COMMIT, nullptr, 0, 0);
    Pump(10000, [] { return upLoad.upLoadFileOpen == 1; });
    const auto start = std::chrono::steady_clock::now();
    Pump(600000, [panel] {
        int on = 0;
        GetCtrlVal(panel, PANEL_UPLOADFILE, &on);
        return on == 0;
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool identical = e2e::ReadAll(popups.path) == original;
    const double blocks = static_cast<double>((original.size() + 511) / 512);
    const double limit = (original.size() + 3 * blocks + 4 + 6 * blocks) / kWireBytesPerSecond;
    std::printf("upload of file %d, %zu bytes, %s kelvara-sim over a pseudo-terminal:\n",
                fileNumber, original.size(), paced ? "paced" : "unpaced");
    if (paced)
        std::printf(
            "  %.3f s; stop-and-wait wire limit %.3f s -> %.1f %% (goal >= 95 %%); copy %s\n",
            seconds, limit, 100.0 * limit / seconds, identical ? "identical" : "DIFFERS");
    else
        std::printf("  %.3f s -> %.2f MB/s (goal >= 1 MB/s); copy %s\n", seconds,
                    original.size() / seconds / 1e6, identical ? "identical" : "DIFFERS");
    e2e::CloseMainPanel(panel);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UseQtFace();
    if (!InitRuntime(argc, argv)) return 1;
    char pattern[] = "/tmp/kelvara-bench-files-pty-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    Run(true, 2, pattern);   // about 280 KB
    Run(false, 3, pattern);  // over 1 MB (the large-file question is answered yes)
    std::filesystem::remove_all(pattern);
    return 0;
}
