// The wave and tide analysis of a stored file: settings in; per sensor and
// per burst the depth, tide, wave statistics, flags and spectrum out.
//
//   analysis::Analyzer a(settings);
//   while (chunk) a.feed(chunk.data(), chunk.size());   // any chunking
//   analysis::Result r = a.finish();
//
// Memory does not grow with the file: one burst of samples per sensor at a
// time, plus the results (about 0.5 KB per burst with its spectrum).
//
// Several files of one deployment (the instrument starts a new file at
// midnight, or when one grows large) are one record: feed them in time
// order with nextFile() between them (analysis/season.h does it for paths).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/results.h"
#include "analysis/settings.h"

namespace analysis {

// What the analysis took from one file of a record.
struct FileSpan {
    long long periods = 0;   // sample periods analysed
    long long repeated = 0;  // periods left out: their time had been analysed from an earlier file
    double first = 0.0;      // UTC seconds of the first and the last period analysed (periods > 0)
    double last = 0.0;
    double repeatedFirst = 0.0;  // ... and of those left out (repeated > 0)
    double repeatedLast = 0.0;
};

class Analyzer {
public:
    explicit Analyzer(const Settings& settings);
    ~Analyzer();
    Analyzer(const Analyzer&) = delete;
    Analyzer& operator=(const Analyzer&) = delete;

    // The next bytes of the file; lines may be split anywhere.
    void feed(const char* data, size_t size);
    // The end of the file: the last burst is closed, the tide and the
    // messages are made. The analyzer is spent afterwards.
    Result finish();
    // Bursts of the first sensor closed so far: a reader after one burst's
    // surface (Settings::surfaceBurst) may stop once it is done.
    size_t burstsDone() const;

    // The bytes fed from now on are the next file of the same record, later
    // in time. Its header is read afresh; a burst cut by the boundary goes on
    // whole where the new file's times follow on; periods whose time was
    // already analysed (a repeated or overlapping file) are left out.
    void nextFile();
    // One per file fed (the first file's before any nextFile()); complete
    // once finish() has run.
    const std::vector<FileSpan>& fileSpans() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The program's version, written into exported files.
const char* Version();

using Progress = std::function<void(double fraction)>;  // 0 to 1, by bytes read

// Reads the file at `path` in chunks through an Analyzer. `cancel`, when
// given, is polled between chunks: a cancelled analysis returns what it
// has, with Result::cancelled set. A file that cannot be read gives a
// Result with a message and no sensors' bursts.
Result AnalyzeFile(const std::string& path, const Settings& settings, const Progress& progress = {},
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace analysis
