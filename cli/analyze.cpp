// analyze: the wave and tide analysis of stored files, the summary of each
// on standard output, the per-burst results exported on request.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/export_csv.h"
#include "analysis/export_netcdf.h"
#include "cli/arguments.h"

namespace cli {
namespace {

bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(*value);
}

// Where a file's export goes: OUT itself for one file; with several, OUT is
// a directory and the file is named after the input.
std::string ExportPath(const std::string& out, const std::string& input, bool several,
                       const char* extension) {
    if (!several) return out;
    return (std::filesystem::path(out) / std::filesystem::path(input).stem()).string() + extension;
}

void PrintSummary(const std::string& path, const analysis::Result& r) {
    if (r.sensors.empty() || r.sensors.front().bursts.empty()) {
        std::printf("%s: no bursts\n", path.c_str());
        return;
    }
    const auto& bursts = r.sensors.front().bursts;
    double depth = 0, hm0Max = 0, tpAtMax = 0, tideLow = 1e300, tideHigh = -1e300;
    int withWaves = 0, flagged = 0;
    for (const auto& b : bursts) {
        depth += b.depth;
        tideLow = std::min(tideLow, b.tide);
        tideHigh = std::max(tideHigh, b.tide);
        if (b.flags) ++flagged;
        if (!b.hasWaves) continue;
        ++withWaves;
        if (b.hm0 > hm0Max) {
            hm0Max = b.hm0;
            tpAtMax = b.tp;
        }
    }
    depth /= static_cast<double>(bursts.size());
    std::printf("%s: %zu bursts, mean depth %.2f m, tide range %.2f m", path.c_str(),
                bursts.size(), depth, tideHigh - tideLow);
    if (withWaves)
        std::printf(", highest Hm0 %.2f m (Tp %.1f s)", hm0Max, tpAtMax);
    else
        std::printf(", no wave statistics");
    std::printf(", %d flagged\n", flagged);
}

}  // namespace

int Analyze(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string csv, netcdf, text;
    analysis::Settings settings;
    double height = 0;
    bool heightGiven = false;
    if (args.TakeValue("--csv", &csv, &code) && csv.empty())
        return UsageError("analyze", "--csv needs a file name");
    if (code >= 0) return code;
    if (args.TakeValue("--netcdf", &netcdf, &code) && netcdf.empty())
        return UsageError("analyze", "--netcdf needs a file name");
    if (code >= 0) return code;
    if (args.TakeValue("--sensor-height", &text, &code)) {
        if (!ParseNumber(text, &height) || height < 0 || height > 1000)
            return UsageError("analyze", "--sensor-height: '" + text + "' is not a height in metres");
        heightGiven = true;
    }
    if (code >= 0) return code;
    if (args.TakeValue("--water", &text, &code)) {
        if (text != "salt" && text != "fresh")
            return UsageError("analyze", "--water: say salt or fresh, not '" + text + "'");
        settings.freshWater = text == "fresh";
    }
    if (code >= 0) return code;
    if (args.TakeValue("--atmosphere", &text, &code)) {
        double bar = 0;
        settings.absolutePressure = true;
        if (ParseNumber(text, &bar)) {
            if (bar <= 0 || bar > 2)
                return UsageError("analyze", "--atmosphere: " + text + " bar is not an air pressure");
            settings.atmosphereBar = bar;
        } else if (std::filesystem::is_regular_file(text)) {
            settings.barometerCsv = text;
        } else {
            return UsageError("analyze", "--atmosphere: '" + text +
                                             "' is neither a pressure in bar nor a CSV file");
        }
    }
    if (code >= 0) return code;
    if (args.TakeValue("--window", &text, &code)) {
        if (!ParseNumber(text, &settings.windowSeconds) || settings.windowSeconds < 16 ||
            settings.windowSeconds > 86400)
            return UsageError("analyze", "--window: '" + text + "' is not 16 to 86400 seconds");
    }
    if (code >= 0) return code;
    if (args.TakeValue("--k-min", &text, &code)) {
        if (!ParseNumber(text, &settings.minResponse) || !(settings.minResponse > 0) ||
            settings.minResponse >= 1)
            return UsageError("analyze", "--k-min: '" + text + "' is not between 0 and 1");
    }
    if (code >= 0) return code;
    if (args.TakeValue("--latitude", &text, &code) &&
        (!ParseNumber(text, &settings.latitude) || !(settings.latitude >= -90 && settings.latitude <= 90)))
        return UsageError("analyze", "--latitude: '" + text + "' is not -90 to 90 degrees north");
    if (code >= 0) return code;
    if (args.TakeValue("--longitude", &text, &code) &&
        (!ParseNumber(text, &settings.longitude) || !(settings.longitude >= -180 && settings.longitude <= 360)))
        return UsageError("analyze", "--longitude: '" + text + "' is not -180 to 360 degrees east");
    if (code >= 0) return code;
    if (std::isfinite(settings.latitude) != std::isfinite(settings.longitude))
        return UsageError("analyze", "--latitude and --longitude go together");
    if (args.TakeValue("--station", &settings.station, &code) && settings.station.empty())
        return UsageError("analyze", "--station needs a name");
    if (code >= 0) return code;
    if (args.TakeValue("--max-filled", &text, &code) &&
        (!ParseNumber(text, &settings.maxFilledPct) || !(settings.maxFilledPct >= 0 && settings.maxFilledPct <= 100)))
        return UsageError("analyze", "--max-filled: '" + text + "' is not 0 to 100 per cent");
    if (code >= 0) return code;
    settings.history = "kelvara-cli analyze";
    for (const std::string& word : invocation.words) settings.history += " " + word;
    std::vector<std::string> files;
    if (!args.Rest(&files, &code)) return code;
    if (files.empty()) return UsageError("analyze", "no FILE given");
    if (invocation.simulate) return UsageError("analyze", "--simulate has no meaning here");

    if (!heightGiven)
        std::fprintf(stderr,
                     "kelvara-cli: analyze: no --sensor-height given: the depth assumes a sensor "
                     "on the bed (0 m)\n");
    settings.sensors = {analysis::Sensor{1, height}};
    const bool several = files.size() > 1;
    for (const std::string& out : {csv, netcdf}) {
        if (!several || out.empty()) continue;
        std::error_code error;
        std::filesystem::create_directories(out, error);
        if (!std::filesystem::is_directory(out)) {
            Error(out, "with several files this must be a directory, and it cannot be made");
            return kFailed;
        }
    }
    int status = kDone;
    for (const std::string& path : files) {
        const analysis::Result result = analysis::AnalyzeFile(path, settings);
        for (const std::string& message : result.messages)
            Error(path, message);
        if (result.sensors.empty() || result.lines == 0) {
            if (result.messages.empty()) Error(path, "nothing to analyse");
            status = kFailed;
            continue;
        }
        PrintSummary(path, result);
        std::string error;
        if (!csv.empty()) {
            const std::string out = ExportPath(csv, path, several, ".csv");
            if (!analysis::WriteCsvFile(result, 0, out, &error)) {
                Error(out, error);
                status = kFailed;
            }
        }
        if (!netcdf.empty()) {
            const std::string out = ExportPath(netcdf, path, several, ".nc");
            if (!analysis::WriteNetcdfFile(result, 0, out, &error)) {
                Error(out, error);
                status = kFailed;
            }
        }
    }
    return status;
}

}  // namespace cli
