// report: the deployment report of stored files, one PDF (report/report.h).
// The files (a directory stands for the files in it) are analysed as one
// season, as analyze does: in the order of their times, a burst cut by a
// file boundary whole, a repeated file counted once.
#include "report/report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/season.h"
#include "cli/analysis_options.h"
#include "cli/arguments.h"
#include "platform/realtime/realtime.h"
#include "report/text.h"

namespace cli {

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
    if (!TakeAnalysisOptions(args, invocation, &settings, &heightGiven, &code)) return code;
    std::vector<std::string> words;
    if (!args.Rest(&words, &code)) return code;
    if (words.empty()) return UsageError("report", "no FILE or DIR given");
    if (invocation.simulate) return UsageError("report", "--simulate has no meaning here");
    if (!heightGiven) SayWhereTheSensorIs("report");

    const analysis::Season season =
        analysis::AnalyzeSeason(words, settings, [] { return realtime::Interrupted(); });
    const analysis::Result& all = season.result;
    std::vector<std::string> analysed;
    for (const analysis::SeasonFile& f : season.files) {
        if (!f.note.empty()) Error(f.path, f.note);
        if (f.span.periods > 0) analysed.push_back(f.path);
    }
    for (const std::string& message : all.messages) Error("report", message);
    if (all.cancelled) {
        Error(output, "interrupted: no report written");
        return kFailed;
    }
    if (all.sensors.empty() || all.sensors.front().bursts.empty()) {
        Error(output, "no report: no file gave a burst");
        return kFailed;
    }
    std::string error;
    if (!report::WriteReport(all, analysed, output, &error)) {
        Error(output, error);
        return kFailed;
    }
    const auto& bursts = all.sensors.front().bursts;
    std::printf("%s: %zu bursts from %s to %s (UTC), %zu file%s\n", output.c_str(), bursts.size(),
                report::UtcMinute(bursts.front().startTime).c_str(),
                report::UtcMinute(bursts.back().startTime).c_str(), analysed.size(),
                analysed.size() == 1 ? "" : "s");
    return season.unreadable() ? kFailed : kDone;
}

}  // namespace cli
