/*
 * Reads the analysis options of a command-line command into analysis::Settings and one sensor.
 * TakeEach takes the options one by one in a fixed order and checks each value's range. It stops
 * at the first usage error, or at any code of 0 or more left by Arguments, and returns that code;
 * -1 means every option passed. On -1, TakeAnalysisOptions records the command line as history and
 * sets a single sensor from the device and height. SayWhereTheSensorIs prints the warning for a
 * missing sensor height.
 */
#include "cli/analysis_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace cli {

// The whole text must be one finite number. "12abc" fails because end stops at 'a', "1e999" fails
// with ERANGE, and "inf" and "nan" fail isfinite. An empty text would otherwise pass as 0, since
// strtod leaves end on the terminating '\0'. *value is written even when false is returned.
bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(*value);
}

namespace {

// The options in the order a usage error names them; *code >= 0 after one.
int TakeEach(Arguments& args, analysis::Settings& settings, double& height, int& device,
             bool& heightGiven, int& code) {
    const std::string command = args.command();
    std::string text;
    if (args.TakeValue("--sensor-height", &text, &code)) {
        if (!ParseNumber(text, &height) || height < 0 || height > 1000)
            return UsageError(command, "--sensor-height: '" + text + "' is not a height in metres");
        heightGiven = true;
    }
    if (code >= 0) return code;
    if (args.TakeValue("--device", &text, &code)) {
        double number = 0;
        // Only whole numbers from 1 to 16 are accepted: "3.0" gives device 3, while "2.5" fails
        // the floor test.
        if (!ParseNumber(text, &number) || number != std::floor(number) || number < 1 ||
            number > 16)
            return UsageError(
                command, "--device: '" + text +
                             "' is not a device (1 the instrument's own sensor, 2 to 16 external)");
        device = static_cast<int>(number);
    }
    if (code >= 0) return code;
    if (args.TakeValue("--utc-offset", &text, &code)) {
        double hours = 0;
        if (!ParseNumber(text, &hours) || hours < -14 || hours > 14)
            return UsageError(command, "--utc-offset: '" + text + "' is not -14 to 14 hours");
        // Hours become seconds, so 5.5 is stored as 19800.
        settings.clockAheadOfUtcSeconds = hours * 3600.0;
    }
    if (code >= 0) return code;
    if (args.TakeFlag("--no-tail")) settings.fitTail = false;
    if (args.TakeValue("--water", &text, &code)) {
        if (text != "salt" && text != "fresh")
            return UsageError(command, "--water: say salt or fresh, not '" + text + "'");
        settings.freshWater = text == "fresh";
    }
    if (code >= 0) return code;
    // absolutePressure is set before the value is checked. A number is tried first and must be
    // above 0 and at most 2 bar. Any other text must name an existing regular file, which is then
    // kept as the barometer CSV.
    if (args.TakeValue("--atmosphere", &text, &code)) {
        double bar = 0;
        settings.absolutePressure = true;
        if (ParseNumber(text, &bar)) {
            if (bar <= 0 || bar > 2)
                return UsageError(command, "--atmosphere: " + text + " bar is not an air pressure");
            settings.atmosphereBar = bar;
        } else if (std::filesystem::is_directory(text)) {
            return UsageError(command,
                              "--atmosphere: '" + text + "' is a directory, not a CSV file");
        } else if (std::filesystem::is_regular_file(text)) {
            settings.barometerCsv = text;
        } else {
            return UsageError(command, "--atmosphere: '" + text +
                                           "' is neither a pressure in bar nor a CSV file");
        }
    }
    if (code >= 0) return code;
    if (args.TakeValue("--window", &text, &code)) {
        if (!ParseNumber(text, &settings.windowSeconds) || settings.windowSeconds < 16 ||
            settings.windowSeconds > 86400)
            return UsageError(command, "--window: '" + text + "' is not 16 to 86400 seconds");
    }
    if (code >= 0) return code;
    if (args.TakeValue("--k-min", &text, &code)) {
        if (!ParseNumber(text, &settings.minResponse) || !(settings.minResponse > 0) ||
            settings.minResponse >= 1)
            return UsageError(command, "--k-min: '" + text + "' is not between 0 and 1");
    }
    if (code >= 0) return code;
    if (args.TakeValue("--latitude", &text, &code) &&
        (!ParseNumber(text, &settings.latitude) ||
         !(settings.latitude >= -90 && settings.latitude <= 90)))
        return UsageError(command, "--latitude: '" + text + "' is not -90 to 90 degrees north");
    if (code >= 0) return code;
    if (args.TakeValue("--longitude", &text, &code) &&
        (!ParseNumber(text, &settings.longitude) ||
         !(settings.longitude >= -180 && settings.longitude <= 360)))
        return UsageError(command, "--longitude: '" + text + "' is not -180 to 360 degrees east");
    if (code >= 0) return code;
    // Runs once both options have been taken: exactly one finite coordinate is a usage error.
    if (std::isfinite(settings.latitude) != std::isfinite(settings.longitude))
        return UsageError(command, "--latitude and --longitude go together");
    // TakeValue writes directly into settings.station, so an empty name is rejected after it has
    // been stored.
    if (args.TakeValue("--station", &settings.station, &code) && settings.station.empty())
        return UsageError(command, "--station needs a name");
    if (code >= 0) return code;
    if (args.TakeValue("--max-filled", &text, &code) &&
        (!ParseNumber(text, &settings.maxFilledPct) ||
         !(settings.maxFilledPct >= 0 && settings.maxFilledPct <= 100)))
        return UsageError(command, "--max-filled: '" + text + "' is not 0 to 100 per cent");
    if (code >= 0) return code;
    return -1;
}

}  // namespace

// The height defaults to 0 m and the device to 1. On success, any earlier sensor list is replaced
// by this one sensor. The history joins the words: command "tide" with words {"a.csv", "--window",
// "600"} gives "kelvara-cli tide a.csv --window 600". It returns false with *code at 0 or more.
bool TakeAnalysisOptions(Arguments& args, const Invocation& invocation,
                         analysis::Settings* settings, bool* heightGiven, int* code) {
    double height = 0;
    int device = 1;
    *heightGiven = false;
    *code = TakeEach(args, *settings, height, device, *heightGiven, *code);
    if (*code >= 0) return false;
    settings->history = "kelvara-cli " + invocation.command;
    for (const std::string& word : invocation.words) settings->history += " " + word;
    settings->sensors = {analysis::Sensor{device, height}};
    return true;
}

// Writes to stderr and has no other effect: the depth still uses a height of 0.
void SayWhereTheSensorIs(const std::string& command) {
    std::fprintf(
        stderr,
        "kelvara-cli: %s: no --sensor-height given: the depth assumes a sensor on the bed (0 m)\n",
        command.c_str());
}

}  // namespace cli
