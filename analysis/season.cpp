/*
 * Analyses several stored files as one continuous record. AnalyzeSeason lists the inputs, reads
 * the start of each regular file to date it, and orders the files by time. It then streams each
 * file that is still NotRead through one Analyzer, calling nextFile between files so that bursts
 * can span a boundary. After finish, the analyzer's file spans are matched back to the fed files
 * in order. Describe turns each span into a status and note, and AssignBursts records which of the
 * first sensor's bursts begin in each file; FileResult cuts per-file results from that.
 */
#include "analysis/season.h"

#include "analysis/file_input.h"
#include "analysis/file_reader.h"
#include "analysis/season_inputs.h"

namespace analysis {

namespace {

using Status = SeasonFile::Status;

bool Stopped(const std::function<bool()>& stop) { return stop && stop(); }

// The file analysed before `index` that holds the time `t`.
const SeasonFile* HolderOf(const std::vector<SeasonFile>& files, size_t index, double t) {
    // Searches backwards from the file before index, so the nearest earlier holder wins. The 1e-6
    // s tolerance absorbs rounding in the span times.
    for (size_t i = index; i-- > 0;) {
        const SeasonFile& f = files[i];
        if (f.span.periods > 0 && t >= f.span.first - 1e-6 && t <= f.span.last + 1e-6) return &f;
    }
    return nullptr;
}

// What became of each file read, in words.
void Describe(std::vector<SeasonFile>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
        SeasonFile& f = files[i];
        // Only files fed to the analyzer carry a span; the others keep the status they already
        // had.
        if (f.status != Status::Analysed) continue;  // not fed, or unreadable
        const FileSpan& s = f.span;
        if (s.repeated == 0) {
            f.status = s.periods > 0 ? Status::Analysed : Status::Empty;
            if (s.periods == 0) f.note = "holds no sample periods: nothing to analyse";
            continue;
        }
        // The earlier file is looked up by the last repeated time.
        const SeasonFile* earlier = HolderOf(files, i, s.repeatedLast);
        const std::string which = earlier ? earlier->path : "an earlier file";
        if (s.periods == 0) {
            f.status = Status::Repeat;
            f.note =
                "repeats " + which + ": all of it was analysed already and is not counted again";
        } else {
            f.status = Status::Overlap;
            f.note = "overlaps " + which + " from " + IsoUtc(s.repeatedFirst) + " to " +
                     IsoUtc(s.repeatedLast) + ": that part was analysed once";
        }
    }
}

// Each burst of the first sensor to the file it begins in.
void AssignBursts(std::vector<SeasonFile>& files, const Result& result) {
    if (result.sensors.empty()) return;
    const std::vector<BurstResult>& bursts = result.sensors.front().bursts;
    size_t f = 0;
    for (size_t b = 0; b < bursts.size(); ++b) {
        const double t = bursts[b].startTime;
        // Bursts come in time order and files were ordered by time, so the search resumes at the
        // previous burst's file. Because f never moves back, each file's bursts form one
        // contiguous range, which firstBurst and bursts describe.
        size_t at = f;
        while (at < files.size() &&
               !(files[at].span.periods > 0 && t >= files[at].span.first - 1e-6 &&
                 t <= files[at].span.last + 1e-6))
            ++at;
        if (at == files.size()) continue;  // cannot happen: every burst begins at a period analysed
        f = at;
        if (files[f].bursts++ == 0) files[f].firstBurst = b;
    }
}

}  // namespace

bool Season::unreadable() const {
    for (const SeasonFile& f : files)
        if (f.status == Status::Unreadable) return true;
    return false;
}

Season AnalyzeSeason(const std::vector<std::string>& inputs, const Settings& settings,
                     const std::function<bool()>& stop) {
    Season season;
    season.files = ListSeasonFiles(inputs);
    for (SeasonFile& f : season.files) {
        if (Stopped(stop)) break;
        // A stop here leaves the remaining files undated; inputs that ListSeasonFiles marked
        // Unreadable are skipped.
        if (f.status == Status::NotRead) ReadFileStart(f, settings.clockAheadOfUtcSeconds, stop);
    }
    // Sorting happens before feeding, so the indices in fed refer to the sorted order.
    OrderByTime(season.files);

    Analyzer analyzer(settings);
    std::vector<size_t> fed;  // index in files of each file fed, in order
    bool stopped = false;
    for (size_t i = 0; i < season.files.size() && !stopped; ++i) {
        SeasonFile& f = season.files[i];
        if (f.status != Status::NotRead) continue;
        if (Stopped(stop)) {
            stopped = true;
            break;
        }
        // nextFile comes before every file but the first. It flushes the previous file's
        // unterminated last line and lets the new header be read.
        if (!fed.empty()) analyzer.nextFile();
        fed.push_back(i);
        InputCalls calls;
        calls.chunk = [&](const char* data, size_t size) { analyzer.feed(data, size); };
        calls.stop = stop;
        const InputOutcome input = ReadInput(f.path, calls);
        f.bytes = input.bytes;
        f.status = Status::Analysed;  // for now; Describe() says what it held
        if (input.end == InputEnd::Stopped) stopped = true;
        if (input.end == InputEnd::Unreadable) {
            f.status = Status::Unreadable;
            f.note = input.bytes == 0 ? input.message
                                      : input.message + "; what was read before is analysed";
        }
    }
    season.result = analyzer.finish();
    const std::vector<FileSpan>& spans = analyzer.fileSpans();
    // Spans are matched to files by feeding order, and the bound on both sizes stops at the
    // shorter list.
    for (size_t k = 0; k < fed.size() && k < spans.size(); ++k)
        season.files[fed[k]].span = spans[k];
    Describe(season.files);
    AssignBursts(season.files, season.result);
    if (stopped) {
        season.result.cancelled = true;
        season.result.messages.push_back(
            "the analysis was stopped; the results cover the files read so far");
    }
    return season;
}

Result FileResult(const Season& season, size_t file) {
    const SeasonFile& f = season.files.at(file);
    Result r;
    r.settings = season.result.settings;
    r.header = season.result.header;
    r.bandCentres = season.result.bandCentres;
    r.bytes = f.bytes;
    r.cancelled = season.result.cancelled;
    for (const SensorResult& s : season.result.sensors) {
        SensorResult cut{s.sensor, {}};
        // Burst ranges were assigned from the first sensor only, so every other sensor comes back
        // without bursts; messages are not copied.
        if (&s == &season.result.sensors.front() && f.bursts > 0)
            cut.bursts.assign(s.bursts.begin() + long(f.firstBurst),
                              s.bursts.begin() + long(f.firstBurst + f.bursts));
        r.sensors.push_back(std::move(cut));
    }
    return r;
}

}  // namespace analysis
