// report: the deployment report of stored files, one PDF (report/report.h).
// Each file is analysed on its own and the results are joined into one
// deployment (report/combine.h); a directory stands for the files in it.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/analysis.h"
#include "cli/arguments.h"
#include "report/combine.h"
#include "report/report.h"
#include "report/text.h"

namespace cli {
namespace {

bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(*value);
}

// The analysis settings from the options analyze takes too. False after a
// usage error, its exit code in *code.
bool TakeSettings(Arguments& args, analysis::Settings* settings, bool* heightGiven, int* code) {
    std::string text;
    double height = 0;
    *heightGiven = args.TakeValue("--sensor-height", &text, code);
    if (*heightGiven && (!ParseNumber(text, &height) || height < 0 || height > 1000)) {
        *code = UsageError("report", "--sensor-height: '" + text + "' is not a height in metres");
        return false;
    }
    if (*code >= 0) return false;
    settings->sensors = {analysis::Sensor{1, height}};
    if (args.TakeValue("--water", &text, code)) {
        if (text != "salt" && text != "fresh") {
            *code = UsageError("report", "--water: say salt or fresh, not '" + text + "'");
            return false;
        }
        settings->freshWater = text == "fresh";
    }
    if (*code >= 0) return false;
    if (args.TakeValue("--atmosphere", &text, code)) {
        double bar = 0;
        settings->absolutePressure = true;
        if (ParseNumber(text, &bar) && bar > 0 && bar <= 2) {
            settings->atmosphereBar = bar;
        } else if (!ParseNumber(text, &bar) && std::filesystem::is_regular_file(text)) {
            settings->barometerCsv = text;
        } else {
            *code = UsageError("report", "--atmosphere: '" + text +
                                             "' is neither an air pressure in bar nor a CSV file");
            return false;
        }
    }
    if (*code >= 0) return false;
    if (args.TakeValue("--window", &text, code) &&
        (!ParseNumber(text, &settings->windowSeconds) || settings->windowSeconds < 16 ||
         settings->windowSeconds > 86400)) {
        *code = UsageError("report", "--window: '" + text + "' is not 16 to 86400 seconds");
        return false;
    }
    if (*code >= 0) return false;
    if (args.TakeValue("--k-min", &text, code) &&
        (!ParseNumber(text, &settings->minResponse) || !(settings->minResponse > 0) ||
         settings->minResponse >= 1)) {
        *code = UsageError("report", "--k-min: '" + text + "' is not between 0 and 1");
        return false;
    }
    return *code < 0;
}

// The files named, a directory standing for its files (not its
// subdirectories nor hidden files) in name order. False when a name is
// neither.
bool ExpandFiles(const std::vector<std::string>& words, std::vector<std::string>* files) {
    for (const std::string& word : words) {
        std::error_code error;
        if (std::filesystem::is_directory(word, error)) {
            std::vector<std::string> inside;
            for (const auto& entry : std::filesystem::directory_iterator(word, error))
                if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
                    inside.push_back(entry.path().string());
            if (error) {
                Error(word, error.message());
                return false;
            }
            if (inside.empty()) {
                Error(word, "no files in this directory");
                return false;
            }
            std::sort(inside.begin(), inside.end());
            files->insert(files->end(), inside.begin(), inside.end());
        } else if (std::filesystem::exists(word, error)) {
            files->push_back(word);
        } else {
            Error(word, "no such file or directory");
            return false;
        }
    }
    return true;
}

}  // namespace

int Report(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string output;
    if (!args.TakeValue("-o", &output, &code)) {
        if (code >= 0) return code;
        return UsageError("report", "-o FILE is required");
    }
    if (output.empty()) return UsageError("report", "-o needs a file name");
    analysis::Settings settings;
    bool heightGiven = false;
    if (!TakeSettings(args, &settings, &heightGiven, &code)) return code;
    std::vector<std::string> words;
    if (!args.Rest(&words, &code)) return code;
    if (words.empty()) return UsageError("report", "no FILE or DIR given");
    if (invocation.simulate) return UsageError("report", "--simulate has no meaning here");
    if (!heightGiven)
        std::fprintf(stderr, "kelvara-cli: report: no --sensor-height given: the depth assumes a sensor on "
                             "the bed (0 m)\n");

    std::vector<std::string> files;
    if (!ExpandFiles(words, &files)) return kFailed;
    int status = kDone;
    std::vector<analysis::Result> results;
    std::vector<std::string> analysed;
    for (const std::string& path : files) {
        analysis::Result result = analysis::AnalyzeFile(path, settings);
        for (const std::string& message : result.messages) Error(path, message);
        if (result.sensors.empty() || result.sensors.front().bursts.empty()) {
            if (result.messages.empty()) Error(path, "nothing to analyse");
            status = kFailed;
            continue;
        }
        results.push_back(std::move(result));
        analysed.push_back(path);
    }
    if (results.empty()) {
        Error(output, "no report: no file gave a burst");
        return kFailed;
    }
    const analysis::Result all = report::CombineResults(std::move(results), analysed);
    std::string error;
    if (!report::WriteReport(all, analysed, output, &error)) {
        Error(output, error);
        return kFailed;
    }
    const auto& bursts = all.sensors.front().bursts;
    std::printf("%s: %zu bursts from %s to %s (UTC), %zu file%s\n", output.c_str(), bursts.size(),
                report::UtcMinute(bursts.front().startTime).c_str(), report::UtcMinute(bursts.back().startTime).c_str(),
                analysed.size(), analysed.size() == 1 ? "" : "s");
    return status;
}

}  // namespace cli
