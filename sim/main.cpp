// kelvara-sim: a simulated Kelvara on a pseudo-terminal (or a serial device).
// The first line of standard output is the device path the program opens.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sim/console.h"
#include "sim/engine.h"
#include "sim/faults.h"
#include "sim/line_runner.h"
#include "sim/local_time.h"
#include "sim/sea_file.h"
#include "sim/serial_line.h"
#include "sim/state.h"
#include "sim/wire_log.h"

namespace {

// The first part of the help only: --help prints the fault list and the console commands after it.
const char kUsage[] =
    "Usage: kelvara-sim [OPTION...]\n"
    "\n"
    "A simulated Kelvara wave and tide logger. It makes a pseudo-terminal and\n"
    "prints its device path as the first line of standard output; open that\n"
    "path in the program (or use --link for a fixed path).\n"
    "\n"
    "Line:\n"
    "  --link PATH            also make a symbolic link to the device at PATH\n"
    "  --device PATH          use this serial device instead of a pseudo-terminal\n"
    "  --no-pace              send at once instead of at 115200 baud (11,520 bytes/s)\n"
    "  --log FILE             write every line received (RX) and sent (TX) with a\n"
    "                         timestamp to FILE\n"
    "  --fault NAME[=VALUE]   switch a fault on from the start (repeatable)\n"
    "Instrument:\n"
    "  --clock YYYY-MM-DDThh:mm:ss  the instrument's clock at start (default: now)\n"
    "  --range CODE           pressure range code 1, 3 or 10 (default 1)\n"
    "  --rate HZ              sample rate at start: 1, 2, 4, 8, 16 or 32 (default 4)\n"
    "  --external N           external pressure sensors at start, 0 to 15 (default 0)\n"
    "  --stream               local output on at start (the stream runs at once)\n"
    "  --files N              closed files on the flash card at start (default 3)\n"
    "Sea:\n"
    "  --depth M              mean water depth over the sensor (default 10)\n"
    "  --sensor-height M      sensor height above the sea bed (default 10)\n"
    "  --tide A,T             tide amplitude (m) and period (s) (default 0.5,44712)\n"
    "  --tide-speed X         tide time runs X times faster (default 1)\n"
    "  --random-sea HS,TP     a seeded random sea of significant height HS (m) and\n"
    "                         peak period TP (s) instead of three fixed waves\n"
    "  --jonswap GAMMA        JONSWAP peak enhancement of the random sea (1: Pierson-\n"
    "                         Moskowitz, the default; 3.3 a typical young sea)\n"
    "  --seed N               seed of the random sea and of noise faults (default 1)\n"
    "Flash-card file of a chosen sea (no line is opened):\n"
    "  --write-file PATH      write a flash-card file of the sea from --clock on and exit\n"
    "  --duration SECONDS     its length of the instrument's clock (default 3600)\n"
    "  --burst L,I            burst length and interval, minutes (default 0,60: continuous)\n"
    "  --truth PATH           also write per burst the true Hm0 of the generated surface,\n"
    "                         the sea's peak period and the true mean depth (CSV)\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Faults (--fault, or the command \"fault NAME[=VALUE]\" on standard input):\n";

// Set by the signal handler and checked by LineRunner::run at the top of each pass.
std::atomic<bool> gStop{false};
// Write end of the wake pipe; while it is still -1, a signal only sets gStop.
int gWakeWrite = -1;

// Does only an atomic store and a write(), both usable in a signal handler; the byte makes the
// pipe readable so a ppoll wait ends at once instead of after up to 0.25 s.
void OnSignal(int) {
    gStop.store(true);
    if (gWakeWrite >= 0) {
        const char c = 's';
        // With the pipe non-blocking and full, a wake is already pending, so a failed write is
        // ignored.
        [[maybe_unused]] ssize_t n = write(gWakeWrite, &c, 1);
    }
}

// Exit status 2 marks bad options or a failed setup; normal ends return 0.
[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "kelvara-sim: %s\n", message.c_str());
    std::exit(2);
}

// Accepts only text that strtod consumes whole and that is finite: "12" and "1e3" pass, while
// "12x", an empty value or "inf" end the program.
double Number(const char* text, const char* option) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v))
        Die(std::string("bad number for ") + option + ": " + text);
    return v;
}

// Splits at the first comma only: "0.5,44712" gives 0.5 and 44712, while "1,2,3" fails because
// "2,3" is not a number.
void Pair(const char* text, const char* option, double& a, double& b) {
    const char* comma = std::strchr(text, ',');
    if (!comma) Die(std::string(option) + " wants two numbers A,B");
    a = Number(std::string(text, comma).c_str(), option);
    b = Number(comma + 1, option);
}

}  // namespace

int main(int argc, char** argv) {
    sim::Config config;
    // Defaults set here: paced output, and the instrument clock starting at the computer's local
    // time unless --clock replaces it.
    config.paced = true;
    config.clockStart = sim::LocalNowIso();
    std::string linkPath, devicePath, logPath, seaFilePath, truthPath;
    double duration = 3600.0;
    std::vector<std::string> faults;

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as this option's value and steps past it; a missing value ends
        // the program.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Die(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(sim::FaultHelp(), stdout);
            std::fputs("\nCommands on standard input:\n", stdout);
            std::fputs(sim::ConsoleHelp(), stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("kelvara-sim 1.0.0");
            return 0;
        } else if (a == "--link") {
            linkPath = value();
        } else if (a == "--device") {
            devicePath = value();
        } else if (a == "--no-pace") {
            config.paced = false;
        } else if (a == "--log") {
            logPath = value();
        } else if (a == "--fault") {
            faults.push_back(value());
        } else if (a == "--clock") {
            // Parsed only to check it; the engine gets the text as given.
            config.clockStart = value();
            sim::CivilTime t;
            if (!sim::ParseIso(config.clockStart, t)) Die("bad --clock: " + config.clockStart);
        } else if (a == "--range") {
            // Truncated to int before the check, so "3.7" becomes 3 and passes.
            config.pressureRange = int(Number(value(), "--range"));
            if (config.pressureRange != 1 && config.pressureRange != 3 &&
                config.pressureRange != 10)
                Die("--range must be 1, 3 or 10");
        } else if (a == "--rate") {
            config.sampleRate = int(Number(value(), "--rate"));
            const int r = config.sampleRate;
            if (r != 1 && r != 2 && r != 4 && r != 8 && r != 16 && r != 32)
                Die("--rate must be 1, 2, 4, 8, 16 or 32");
        } else if (a == "--external") {
            config.externalSensors = int(Number(value(), "--external"));
            if (config.externalSensors < 0 || config.externalSensors > 15)
                Die("--external must be 0 to 15");
        } else if (a == "--stream") {
            config.outputLocal = true;
        } else if (a == "--files") {
            config.preloadedFiles = int(Number(value(), "--files"));
            if (config.preloadedFiles < 0 || config.preloadedFiles > 999)
                Die("--files must be 0 to 999");
        } else if (a == "--depth") {
            config.sea.depth = Number(value(), "--depth");
        } else if (a == "--sensor-height") {
            config.sea.sensorHeight = Number(value(), "--sensor-height");
        } else if (a == "--tide") {
            Pair(value(), "--tide", config.sea.tideAmplitude, config.sea.tidePeriod);
        } else if (a == "--tide-speed") {
            config.sea.tideSpeed = Number(value(), "--tide-speed");
        } else if (a == "--random-sea") {
            config.sea.randomSea = true;
            Pair(value(), "--random-sea", config.sea.significantHeight, config.sea.peakPeriod);
            // Only the period is checked, as the sea uses its inverse as the peak frequency; the
            // height is taken as given.
            if (config.sea.peakPeriod <= 0.0) Die("--random-sea wants a peak period above 0");
        } else if (a == "--jonswap") {
            config.sea.peakEnhancement = Number(value(), "--jonswap");
            if (config.sea.peakEnhancement < 1.0 || config.sea.peakEnhancement > 10.0)
                Die("--jonswap must be 1 to 10");
        } else if (a == "--write-file") {
            seaFilePath = value();
        } else if (a == "--truth") {
            truthPath = value();
        } else if (a == "--duration") {
            duration = Number(value(), "--duration");
        } else if (a == "--burst") {
            double length = 0, interval = 0;
            Pair(value(), "--burst", length, interval);
            if (length < 0 || length > 9999 || interval < 0 || interval > 9999)
                Die("--burst wants minutes 0 to 9999");
            // Minutes are truncated to whole numbers; an interval not longer than the length, such
            // as the default 0,60, counts as continuous sampling in InBurstMode.
            config.burstLength = int(length);
            config.burstInterval = int(interval);
        } else if (a == "--seed") {
            config.seed = unsigned(Number(value(), "--seed"));
        } else {
            Die("unknown option " + a + " (try --help)");
        }
    }
    // Checked after all options, so their order does not matter. It counts the main pressure
    // sensor if fitted, two fixed devices and the external sensors. For example, 1 + 2 + 15 at 8
    // Hz is 144 and is refused, and at 4 Hz it is 72.
    const int devices = (config.pressureSensor ? 1 : 0) + 2 + config.externalSensors;
    if (devices * config.sampleRate > 128)
        Die("sensors x rate over 128: lower --rate or --external");

    // File mode writes the sea to a file and returns before any line, link, signal handler or
    // console is set up.
    if (!seaFilePath.empty()) {
        sim::SeaFileOptions options;
        options.config = config;
        options.durationSeconds = duration;
        std::ofstream file(seaFilePath, std::ios::binary | std::ios::trunc);
        if (!file) Die("cannot write " + seaFilePath);
        std::vector<sim::TrueBurst> truth;
        std::string error;
        if (!sim::WriteSeaFile(options, file, truthPath.empty() ? nullptr : &truth, &error))
            Die(error);
        // Closing before the check catches write errors that show up only when the stream is
        // flushed.
        file.close();
        if (!file) Die("cannot write " + seaFilePath);
        if (!truthPath.empty()) {
            std::ofstream out(truthPath, std::ios::binary | std::ios::trunc);
            // Any failure here is caught by the state check after close.
            sim::WriteTruthCsv(truth, out);
            out.close();
            if (!out) Die("cannot write " + truthPath);
        }
        return 0;
    }
    if (!truthPath.empty()) Die("--truth goes with --write-file");

    sim::Engine engine(config);
    // Faults go on the engine's own state after it is built; an unknown fault ends the program
    // before the line opens.
    for (const std::string& f : faults) {
        std::string error;
        if (!sim::SetFault(engine.state().faults, f, &error)) Die(error);
    }

    sim::SerialLine line;
    std::string error;
    if (devicePath.empty() ? !line.openPty(&error) : !line.openDevice(devicePath, &error))
        Die(error);
    // A link failure is fatal at start, while LineRunner ignores it on later reopens.
    if (!linkPath.empty() && !sim::PointLink(linkPath, line.path(), &error)) Die(error);

    sim::WireLog log;
    if (!logPath.empty() && !log.open(logPath, &error)) Die(error);

    // Non-blocking, so the handler's write never blocks and the runner's drain loop stops once the
    // pipe is empty; close-on-exec keeps both ends out of programs it runs.
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) Die(std::string("pipe: ") + std::strerror(errno));
    gWakeWrite = wake[1];
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // SIGINT and SIGTERM end the run through the loop, so the line is closed and the link removed
    // below.
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A write to a pipe with no reader, such as a closed standard output, then fails instead of
    // ending the program.
    signal(SIGPIPE, SIG_IGN);

    // Flushed at once so a process reading standard output gets the path as its first line before
    // anything else.
    std::printf("%s\n", line.path().c_str());
    std::fflush(stdout);

    sim::RunnerOptions options;
    options.pty = devicePath.empty();
    options.devicePath = devicePath;
    options.linkPath = linkPath;
    // Standard input is the console; answers and line moves are printed to standard output.
    options.consoleFd = STDIN_FILENO;
    options.onLineMoved = [](const std::string& path) {
        if (path.empty()) std::printf("line closed\n");
        else std::printf("line open at %s\n", path.c_str());
        std::fflush(stdout);
    };
    options.onConsoleAnswer = [](const std::string& answer) {
        std::fputs(answer.c_str(), stdout);
        std::fflush(stdout);
    };
    sim::LineRunner runner(engine, line, &log, options);
    log.note("started at " + line.path(), runner.now());
    runner.run(gStop, wake[0]);
    log.note("ended", runner.now());

    // Removes the symbolic link so no link is left pointing at a closed line.
    line.close();
    if (!linkPath.empty()) unlink(linkPath.c_str());
    return 0;
}
