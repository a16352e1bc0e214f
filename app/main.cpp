// kelvara: the desktop companion program of the Kelvara wave and tide logger.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "sim/embedded.h"

namespace {

#define KELVARA_USAGE_LINE "Usage: kelvara [--simulate] [--help] [--version] [DEVICE...]\n"
const char kUsageLine[] = KELVARA_USAGE_LINE "Try 'kelvara --help' for more.\n";
const char kUsage[] = KELVARA_USAGE_LINE
    "\n"
    "Desktop companion program of the Kelvara wave and tide logger.\n"
    "\n"
    "  DEVICE       a serial device the system does not list by itself, such as\n"
    "               a pseudo-terminal (/dev/pts/3) or a Bluetooth serial link\n"
    "               (/dev/rfcomm0); listed first in the port selector\n"
    "  --simulate   start a simulated instrument inside the program, streaming\n"
    "               its data, and open its port: both charts plot at once\n"
    "  --check-resource\n"
    "               load the panel resource Kelvara.uir as start-up does, print\n"
    "               the path it was found at and exit (needs no display); where\n"
    "               it was looked for is said when it is missing\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

// Ends with 2 (usage) for an option the program does not know, 1 when the
// user interface or the panel resource cannot be prepared (the reason is on
// standard error), 0 after the user has ended the program (or after
// --check-resource found a resource that loads).
int main(int argc, char** argv) {
    bool simulate = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("kelvara 1.0.0");
            return 0;
        }
        if (std::strcmp(argv[i], "--check-resource") == 0) return CheckPanelResource(argc, argv);
        if (std::strcmp(argv[i], "--simulate") == 0) {
            simulate = true;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "kelvara: unknown option %s\n%s", argv[i], kUsageLine);
            return 2;
        }
    }
    int simulatedPort = 0;
    if (simulate) {
        // Streaming from power-up, as a deployed logger does.
        const std::string device = StartEmbeddedSimulator(true);
        if (device.empty())
            std::fprintf(stderr, "kelvara: the simulated instrument could not be started\n");
        else simulatedPort = AddSerialDevice(device);
    }
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') AddSerialDevice(argv[i]);

    UseQtFace();
    const int panel = PrepareMainPanel(argc, argv);
    const int status = panel > 0 && RunMainPanel(panel, simulatedPort) >= 0 ? 0 : 1;
    TearDownMainPanel(panel);
    if (simulate) StopEmbeddedSimulator();
    return status;
}
