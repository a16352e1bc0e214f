// A season: the stored files of one deployment analysed as one record.
//
// The instrument starts a new file at midnight (and when one grows past
// 8 MB), so a burst may begin in one file and end in the next. The files
// given (and the files of the directories given) are taken in the order of
// their times, from their first time tag or else their header's date and
// time, whatever their names; a burst cut by a file boundary is analysed
// whole; a file that repeats or overlaps data already analysed is said so,
// and the repeated periods are not counted twice.
//
//   analysis::Season s = analysis::AnalyzeSeason({"card/"}, settings, stop);
//   for (const analysis::SeasonFile& f : s.files) if (!f.note.empty()) say(f.path, f.note);
//   WriteCsvFile(s.result, 0, "season.csv", &error);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/results.h"
#include "analysis/settings.h"

namespace analysis {

struct SeasonFile {
    enum class Status {
        Analysed,    // its periods are in the result
        Overlap,     // analysed, less a stretch an earlier file held already
        Repeat,      // every period had been analysed from an earlier file
        Empty,       // no sample periods (a header alone, a binary file)
        NotStored,   // found in a directory, holds no data lines: left alone
        Unreadable,  // cannot be opened or read; a directory without files
        NotRead      // the analysis was stopped first
    };
    std::string path;
    bool listed = false;  // found in a directory given, not named itself
    Status status = Status::NotRead;
    std::string note;    // for the user, without the path; empty when there is nothing to say
    bool timed = false;  // its start is known from a time tag or its header
    double start = 0.0;  // UTC seconds of its first sample, when timed
    long long bytes = 0;
    FileSpan span;
    size_t firstBurst = 0;  // its bursts (those that begin in it) among the first sensor's
    size_t bursts = 0;
};

struct Season {
    Result result;                  // the whole record; messages say what the files could not
    std::vector<SeasonFile> files;  // in the order analysed, then those left alone
    bool unreadable() const;        // a file or directory could not be read
};

// `stop` is asked between chunks and while a pipe is silent; a stopped
// season has Result::cancelled and the results so far.
Season AnalyzeSeason(const std::vector<std::string>& inputs, const Settings& settings,
                     const std::function<bool()>& stop = {});

// The season's result cut to the bursts that begin in one of its files.
Result FileResult(const Season& season, size_t file);

}  // namespace analysis
