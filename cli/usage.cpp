// The help texts of kelvara-cli and its subcommands, and the error lines.
#include <cstdio>
#include <map>

#include "cli/cli.h"

namespace cli {
namespace {

// The general help, returned by HelpText when no command is named; the subcommand texts live in
// Texts(), so changing a command's summary here does not change its own help page.
const char kMain[] =
    "Usage: kelvara-cli [OPTIONS] COMMAND [DEVICE] [ARGUMENTS]\n"
    "  or:  kelvara-cli help [COMMAND] | COMMAND --help | --help | --version\n"
    "\n"
    "The Kelvara wave and tide logger and its files from a shell. It speaks to\n"
    "the instrument exactly as the kelvara panel program does.\n"
    "\n"
    "Commands:\n"
    "  ports                     the serial ports, one a line, with their labels\n"
    "  info DEVICE [--json]      the instrument's configuration\n"
    "  set DEVICE NAME=VALUE...  write settings, all or nothing, each confirmed\n"
    "                            by the instrument\n"
    "  clock DEVICE sync|read|compare\n"
    "                            the instrument's clock\n"
    "  files DEVICE              the active flash-card file number\n"
    "  new-file DEVICE           close the active file and start the next\n"
    "  upload DEVICE NUMBER -o FILE\n"
    "                            copy a closed flash-card file (-o - for\n"
    "                            standard output)\n"
    "  record DEVICE -o FILE [--for DURATION]\n"
    "                            record the instrument's output stream\n"
    "  analyze FILE... [OPTIONS]\n"
    "                            waves and tide of stored files\n"
    "  report FILE|DIR... -o REPORT.pdf [OPTIONS]\n"
    "                            the deployment report of stored files, a PDF\n"
    "  help [COMMAND]            this help, or a command's\n"
    "\n"
    "Options:\n"
    "  --simulate                talk to a simulated instrument started inside\n"
    "                            kelvara-cli; leave DEVICE out\n"
    "  -q, --quiet               no status lines or progress bar, only data and\n"
    "                            errors\n"
    "  -v, --verbose             also the lines on the wire, on standard error\n"
    "  -h, --help                show this help (after a command: its help)\n"
    "  --version                 show the version\n"
    "\n"
    "DEVICE is a serial device such as /dev/ttyUSB0 or /dev/rfcomm0. Data go to\n"
    "standard output; progress, status and errors to standard error, one line\n"
    "each.\n"
    "\n"
    "Exit status: 0 done, 1 the instrument or a file failed, 2 usage (nothing\n"
    "was sent to the instrument).\n";

// Built once, on the first call, and shared by every later call; the returned reference stays
// valid for the rest of the program. Each key is the subcommand name as typed after "help" or
// before "--help".
const std::map<std::string, std::string>& Texts() {
    static const std::map<std::string, std::string> texts = {
        {"ports",
         "Usage: kelvara-cli ports\n"
         "\n"
         "Lists the serial ports the panel program offers, one a line: the device\n"
         "path, a tab, and the label the port selector shows.\n"
         "\n"
         "Example: kelvara-cli ports | cut -f1\n"},
        {"info",
         "Usage: kelvara-cli info DEVICE [--json]\n"
         "\n"
         "Connects, reads the configuration (the 22 reads of the panel program)\n"
         "and compares the instrument's clock with this computer's. Prints the\n"
         "identity, part and serial number, firmware, battery, sampling, sensors,\n"
         "delayed start, clock and its difference, outputs and the active file.\n"
         "\n"
         "  --json   one JSON object instead of lines of text: numbers as numbers,\n"
         "           switches true or false, a sensor or port not fitted null (with\n"
         "           \"shore_fitted\" for the shore port)\n"
         "\n"
         "A value the instrument reports that the panel cannot hold is shown as the\n"
         "instrument's own text, with a warning on standard error.\n"
         "\n"
         "Example: kelvara-cli info /dev/ttyUSB0 --json | jq .battery_v\n"},
        {"set",
         "Usage: kelvara-cli set DEVICE NAME=VALUE...\n"
         "\n"
         "Writes settings as the panel's controls do and waits for the\n"
         "instrument's echo of each. A setting the instrument already holds is not\n"
         "written. Names:\n"
         "\n"
         "  rate=HZ                 1, 2, 4, 8, 16 or 32\n"
         "  burst-length=MINUTES    0 for continuous sampling\n"
         "  burst-interval=MINUTES\n"
         "  new-file=DAYS           0 for one continuous file\n"
         "  time-tag=on|off\n"
         "  pressure=on|off         the main pressure sensor\n"
         "  temperature=on|off      the pressure sensor's temperature channel\n"
         "  water-temperature=on|off\n"
         "  external=N              external pressure sensors, 0 to 15\n"
         "  start=off|on|YYYY-MM-DDThh:mm\n"
         "                          the delayed start (a time also switches it on)\n"
         "  bluetooth=on|off        power of the Bluetooth transceiver\n"
         "  outputs=off|LIST        the output ports that stream data lines: a\n"
         "                          comma-separated list of local, bluetooth, shore\n"
         "\n"
         "All or nothing, in any order. A value no instrument takes (rate=7,\n"
         "external=-1, a date that does not exist) is a usage error (status 2)\n"
         "before the port is opened. The whole request is checked against the\n"
         "panel's rules before anything is written: the instrument stores at most\n"
         "128 samples a second (devices x rate); a burst ends at least a minute\n"
         "before the next; a delayed start lies ahead of the instrument's clock. A\n"
         "request that breaks one writes nothing and exits with 1. The writes go\n"
         "in an order that keeps the instrument within the rules at every step; a\n"
         "write the instrument refuses ends the run, and the error line names the\n"
         "settings written and not written (status 1).\n"
         "\n"
         "Example: kelvara-cli set /dev/ttyUSB0 burst-length=20 burst-interval=60 rate=4\n"},
        {"clock",
         "Usage: kelvara-cli clock DEVICE sync|read|compare\n"
         "\n"
         "  sync      set the instrument's clock to this computer's, at the start of\n"
         "            the next second\n"
         "  read      print the instrument's clock (YYYY-MM-DDThh:mm:ss)\n"
         "  compare   print the instrument's clock minus this computer's, in seconds\n"
         "            (times of day only)\n"},
        {"files",
         "Usage: kelvara-cli files DEVICE\n"
         "\n"
         "Prints the active flash-card file number. Files 1 to that number less one\n"
         "are closed and can be uploaded.\n"
         "\n"
         "Example: for n in $(seq 1 $(( $(kelvara-cli files /dev/ttyUSB0) - 1 ))); do\n"
         "           kelvara-cli upload /dev/ttyUSB0 $n -o file$n.csv; done\n"},
        {"new-file",
         "Usage: kelvara-cli new-file DEVICE\n"
         "\n"
         "Closes the active flash-card file, starts the next and prints its number.\n"
         "\n"
         "Example: kelvara-cli new-file /dev/ttyUSB0\n"},
        {"upload",
         "Usage: kelvara-cli upload DEVICE NUMBER -o FILE\n"
         "\n"
         "Copies closed flash-card file NUMBER to FILE byte for byte, with the panel\n"
         "program's transfer (checked blocks, re-sends, the watchdog). The outputs\n"
         "must be off and the sample rate at most 8 Hz. A progress bar shows on\n"
         "standard error when it is a terminal. While the copy runs it is written\n"
         "to FILE.partial; an interrupted or short transfer keeps that file, says\n"
         "so and exits with 1. Ctrl-C stops the transfer.\n"
         "\n"
         "FILE is checked before anything is sent: a missing folder, a directory\n"
         "or a folder this user may not write to exits with 1 and the system's\n"
         "reason. With -o - the copy streams to standard output as its blocks\n"
         "arrive (a failed transfer then exits with 1 after a part was written).\n"
         "\n"
         "Example: kelvara-cli upload /dev/ttyUSB0 3 -o - | gzip > file3.csv.gz\n"},
        {"record",
         "Usage: kelvara-cli record DEVICE -o FILE [--for DURATION]\n"
         "\n"
         "Records the data lines the instrument streams into FILE, in the panel\n"
         "program's recorded-file format (header, then the lines, CR LF), until\n"
         "DURATION has passed (90, 90s, 15m, 2h) or Ctrl-C. The file is complete\n"
         "and closed either way. The instrument streams only while an output is\n"
         "on (kelvara-cli set DEVICE outputs=local).\n"
         "\n"
         "Example: kelvara-cli record /dev/ttyUSB0 -o stream.csv --for 15m\n"},
        {"report",
         "Usage: kelvara-cli report FILE|DIR... -o REPORT.pdf [OPTIONS]\n"
         "\n"
         "Analyses the files of one deployment as one season, as analyze does (a\n"
         "DIR stands for its stored files), and writes one PDF: the instrument,\n"
         "the settings and the deployment's period; Hm0, H1/3 and Hmax, Tp and\n"
         "Tm02, depth and tide over time; a spectrogram; the flagged bursts and\n"
         "why; a table of the days. The OPTIONS are those of analyze (--csv and\n"
         "--netcdf aside): see kelvara-cli help analyze. A file that cannot be\n"
         "read is named on standard error and the exit status is 1; the report\n"
         "then holds the others. Nothing to report leaves no file.\n"},
        {"analyze",
         "Usage: kelvara-cli analyze FILE|DIR... [--csv OUT] [--netcdf OUT]\n"
         "           [--sensor-height METRES] [--device N] [--water salt|fresh]\n"
         "           [--atmosphere BAR|FILE.csv] [--utc-offset HOURS] [--window SECONDS]\n"
         "           [--k-min K] [--no-tail] [--latitude DEG --longitude DEG]\n"
         "           [--station NAME] [--max-filled PCT]\n"
         "\n"
         "Analyses recorded or uploaded files as one season: per burst the depth,\n"
         "tide and wave statistics. The files (and those of each DIR) are taken in\n"
         "the order of their time tags, whatever their names; a burst cut by the\n"
         "midnight between two daily files is analysed whole; a file that repeats\n"
         "or overlaps another is said so and counted once. Prints one summary line\n"
         "per file, and one for all of them.\n"
         "\n"
         "  --csv OUT              one row per burst (time, depth_m, tide_m, hm0_m,\n"
         "                         tp_s, tm01_s, tm02_s, h13_m, hmax_m, tz_s, flags,\n"
         "                         filled_pct)\n"
         "  --netcdf OUT           the bursts and spectra as CF-1.8 NetCDF\n"
         "                         (OUT is one file for the season; OUT/, or an\n"
         "                         existing directory, gets one file per FILE)\n"
         "  --sensor-height M      the sensor's height above the sea bed (default 0,\n"
         "                         a sensor on the bed)\n"
         "  --device N             the pressure sensor: 1 the instrument's own\n"
         "                         (default), 2 to 16 an external one\n"
         "  --water salt|fresh     the water's density (default salt)\n"
         "  --atmosphere BAR|CSV   the data are absolute pressure: subtract this\n"
         "                         constant, or a barometer series (time,pressure)\n"
         "  --utc-offset HOURS     the zone of the instrument's clock (default 0);\n"
         "                         the times written are UTC\n"
         "  --window SECONDS       window of continuous sampling (default 1024)\n"
         "  --k-min K              lowest pressure response corrected (default 0.1)\n"
         "  --no-tail              no f^-4 tail above the cut: Hm0 of what the sensor saw\n"
         "  --latitude DEG, --longitude DEG\n"
         "                         the station's position, for the NetCDF\n"
         "  --station NAME         the station's name, for the NetCDF\n"
         "  --max-filled PCT       bursts with more of their samples filled in get\n"
         "                         no wave statistics (default 10)\n"
         "\n"
         "Outputs are written as OUT.partial and renamed when complete. Exit status\n"
         "1 when nothing could be analysed or a file could not be read; Ctrl-C\n"
         "stops the analysis and leaves the results so far in OUT.partial.\n"},
    };
    return texts;
}

}  // namespace

// A string literal, so the pointer stays valid for the whole run and the caller must not free it.
const char* Version() { return "kelvara-cli 1.0.0"; }

// An empty name gives the general help. Any name not in the table gives "", which callers can test
// to tell an unknown command from a known one. For example, "upload" finds its page, while
// "uploads" yields "".
std::string HelpText(const std::string& command) {
    if (command.empty()) return kMain;
    // Texts() returns the same static map on both calls, so comparing this iterator with the
    // second call's end() is valid.
    const auto it = Texts().find(command);
    return it == Texts().end() ? std::string() : it->second;
}

namespace {
// Both start false and stay so until SetTalk runs. Status reads quiet, and the wire trace reads
// verbose through Verbose(); Error and UsageError ignore both.
bool quiet = false, verbose = false;
}  // namespace

// Sets both flags in one step, and nothing here rejects both being true. In that case status lines
// are silenced while the wire lines still print, because the two flags are read separately.
void SetTalk(bool beQuiet, bool beVerbose) {
    quiet = beQuiet;
    verbose = beVerbose;
}
bool Quiet() { return quiet; }
bool Verbose() { return verbose; }

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The cast matters where char is signed. Without it, a byte such as 0xC3 would compare as
        // negative, fall under the 0x20 test and be escaped, which would break UTF-8 text in paths
        // and messages.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (byte < 0x20 || byte == 0x7f) {
            // Room for backslash, x, two hex digits and the terminating NUL, five bytes in all.
            // Every byte that reaches here is below 0x20 or is 0x7f, so it always prints as
            // exactly two digits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            // Printable ASCII and every byte from 0x80 up pass through unchanged, so non-ASCII
            // file names still read as written.
            out += c;
        }
    }
    return out;
}

// Always printed, even with --quiet, because errors are the one output the quiet mode keeps. Both
// parts are escaped separately, so a file name holding a newline cannot split the line.
// Error("out.csv", "no room") prints "kelvara-cli: out.csv: no room".
void Error(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "kelvara-cli: %s: %s\n", Escaped(what).c_str(), Escaped(why).c_str());
}

// Silenced by --quiet. Like Error, it writes to standard error so that standard output carries
// only data, such as the uploaded copy of "-o -".
void Status(const std::string& text) {
    if (!quiet) std::fprintf(stderr, "kelvara-cli: %s\n", Escaped(text).c_str());
}

// Returns kUsage so a caller can write `return UsageError(...)` in one step, as upload does. For
// example, UsageError("upload", "no file NUMBER given") prints "kelvara-cli: upload: no file
// NUMBER given (see kelvara-cli upload --help)". With an empty command the line is "kelvara-cli:
// WHY (see kelvara-cli --help)".
int UsageError(const std::string& command, const std::string& why) {
    // One line, as every error: what is wrong and where the help is.
    const std::string prefix = command.empty() ? "" : command + ": ";
    // Points at the subcommand's own help page when there is a command, and at the general help
    // otherwise.
    const std::string help = command.empty() ? "--help" : command + " --help";
    // The prefix already ends in ": " or is empty, so the format puts no separator between it and
    // the reason.
    std::fprintf(stderr, "kelvara-cli: %s%s (see kelvara-cli %s)\n", Escaped(prefix).c_str(),
                 Escaped(why).c_str(), help.c_str());
    // Callers rely on this status meaning that nothing was sent to the instrument. Upload, for
    // example, reports all its usage errors before it creates a Session.
    return kUsage;
}

}  // namespace cli
