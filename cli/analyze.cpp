// analyze: the wave and tide analysis of stored files as one season (the
// instrument's daily files, a directory of them, one long file), the summary
// on standard output, the per-burst results exported on request: one file
// for the season, or one per file into a directory. Outputs are written as
// OUT.partial and renamed when complete; Ctrl-C and SIGTERM stop the reading
// at its next chunk and leave the results so far in the .partial files.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/export_csv.h"
#include "analysis/export_netcdf.h"
#include "analysis/season.h"
#include "cli/analysis_options.h"
#include "cli/arguments.h"
#include "platform/realtime/realtime.h"

namespace cli {
namespace {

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
    std::printf("%s: %zu bursts, mean depth %.2f m, tide range %.2f m", path.c_str(), bursts.size(),
                depth, tideHigh - tideLow);
    if (withWaves) std::printf(", highest Hm0 %.2f m (Tp %.1f s)", hm0Max, tpAtMax);
    else std::printf(", no wave statistics");
    std::printf(", %d flagged\n", flagged);
}

// Where --csv or --netcdf goes: one file for the season, or a directory
// (given with a trailing '/', or one that exists) with one file per input.
struct Output {
    std::string path;
    const char* extension = "";
    bool perFile = false;
    bool (*write)(const analysis::Result&, size_t, const std::string&, std::string*) = nullptr;
};

// One file to write: the results go to `path`.partial, which is renamed to
// `path` only when the analysis is complete.
struct Written {
    std::string path;
    analysis::Result result;
    const Output* output;
};

// Makes the output's place; for a season file, OUT.partial at once, so that a
// file that cannot be written is said before a long analysis.
bool Prepare(const Output& out) {
    std::error_code error;
    if (out.perFile) {
        std::filesystem::create_directories(out.path, error);
        if (!std::filesystem::is_directory(out.path)) {
            Error(out.path, "cannot make this directory: " +
                                (error ? error.message() : "a file is in the way"));
            return false;
        }
        return true;
    }
    if (std::filesystem::is_directory(out.path)) {
        Error(out.path,
              "is a directory; give a file name, or end it with / for one output per file");
        return false;
    }
    const std::string partial = out.path + ".partial";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) {
        Error(partial, std::string("cannot be written: ") + std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

// The files to write for what was analysed: the season's, or each file's
// bursts into the directory (files without bursts get none).
std::vector<Written> Plan(const Output& out, const analysis::Season& season) {
    std::vector<Written> plan;
    if (!out.perFile) {
        plan.push_back({out.path, season.result, &out});
        return plan;
    }
    for (size_t i = 0; i < season.files.size(); ++i) {
        if (season.files[i].bursts == 0) continue;
        const std::filesystem::path name = std::filesystem::path(season.files[i].path).stem();
        plan.push_back({(std::filesystem::path(out.path) / name).string() + out.extension,
                        analysis::FileResult(season, i), &out});
    }
    return plan;
}

// Writes each planned file as .partial; renames it when `complete`.
bool WriteAll(const std::vector<Written>& plan, bool complete) {
    bool ok = true;
    for (const Written& w : plan) {
        const bool empty = w.result.sensors.empty() || w.result.sensors.front().bursts.empty();
        if (!complete && empty) continue;  // the empty .partial says enough
        const std::string partial = w.path + ".partial";
        std::string error;
        if (!w.output->write(w.result, 0, partial, &error)) {
            Error(partial, error);
            ok = false;
            continue;
        }
        if (!complete) continue;
        std::error_code renameError;
        std::filesystem::rename(partial, w.path, renameError);
        if (renameError) {
            Error(w.path, "the results are in " + partial +
                              ", but it cannot be renamed: " + renameError.message());
            ok = false;
        }
    }
    return ok;
}

void RemovePartials(const std::vector<Output>& outputs) {
    for (const Output& out : outputs) {
        std::error_code ignored;
        if (!out.perFile) std::filesystem::remove(out.path + ".partial", ignored);
    }
}

bool Interrupted() { return realtime::Interrupted(); }

}  // namespace

int Analyze(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string csv, netcdf, text;
    analysis::Settings settings;
    bool heightGiven = false;
    if (args.TakeValue("--csv", &csv, &code) && csv.empty())
        return UsageError("analyze", "--csv needs a file name");
    if (code >= 0) return code;
    if (args.TakeValue("--netcdf", &netcdf, &code) && netcdf.empty())
        return UsageError("analyze", "--netcdf needs a file name");
    if (code >= 0) return code;
    if (!TakeAnalysisOptions(args, invocation, &settings, &heightGiven, &code)) return code;
    std::vector<std::string> files;
    if (!args.Rest(&files, &code)) return code;
    if (files.empty()) return UsageError("analyze", "no FILE given");
    if (invocation.simulate) return UsageError("analyze", "--simulate has no meaning here");

    if (!heightGiven) SayWhereTheSensorIs("analyze");

    std::vector<Output> outputs;
    auto addOutput = [&](const std::string& path, const char* extension, auto write) {
        if (path.empty()) return;
        Output out;
        out.path = path;
        out.extension = extension;
        out.perFile = path.back() == '/' || std::filesystem::is_directory(path);
        out.write = write;
        outputs.push_back(out);
    };
    addOutput(csv, ".csv", &analysis::WriteCsvFile);
    addOutput(netcdf, ".nc", &analysis::WriteNetcdfFile);
    for (const Output& out : outputs)
        if (!Prepare(out)) {
            RemovePartials(outputs);
            return kFailed;
        }

    const analysis::Season season = analysis::AnalyzeSeason(files, settings, Interrupted);
    const analysis::Result& result = season.result;

    // What each file held, and what the record as a whole could not.
    size_t analysed = 0;
    for (const analysis::SeasonFile& f : season.files) {
        if (!f.note.empty()) Error(f.path, f.note);
        if (f.span.periods > 0) ++analysed;
    }
    const std::string label =
        files.size() == 1 && season.files.size() == 1 ? files.front() : "analyze";
    for (const std::string& message : result.messages)
        if (!result.cancelled || &message != &result.messages.back()) Error(label, message);

    using Status = analysis::SeasonFile::Status;
    for (size_t i = 0; i < season.files.size(); ++i) {
        const analysis::SeasonFile& f = season.files[i];
        if (f.status == Status::Unreadable && f.span.periods == 0) continue;
        if (f.status == Status::NotStored || f.status == Status::NotRead) continue;
        PrintSummary(f.path, season.files.size() == 1 ? result : analysis::FileResult(season, i));
    }
    if (analysed > 1) PrintSummary("all " + std::to_string(analysed) + " files", result);

    std::vector<Written> plan;
    for (const Output& out : outputs)
        for (Written& w : Plan(out, season)) plan.push_back(std::move(w));
    if (result.cancelled) {
        WriteAll(plan, false);
        Error(label,
              outputs.empty()
                  ? "interrupted"
                  : "interrupted: the results so far are in the .partial files, not complete");
        return kFailed;
    }
    const bool nothing = result.sensors.empty() || result.sensors.front().bursts.empty();
    if (nothing) {
        RemovePartials(outputs);
        Error(label, "nothing could be analysed" +
                         std::string(outputs.empty() ? "" : "; no output written"));
        return kFailed;
    }
    if (!WriteAll(plan, !Interrupted())) return kFailed;
    if (Interrupted()) {
        Error(label, "interrupted while writing: the results are in the .partial files");
        return kFailed;
    }
    return season.unreadable() ? kFailed : kDone;
}

}  // namespace cli
