// The wave and tide analysis of a stored file: settings in; per sensor and
// per burst the depth, tide, wave statistics, flags and spectrum out.
//
//   analysis::Analyzer a(settings);
//   while (chunk) a.feed(chunk.data(), chunk.size());   // any chunking
//   analysis::Result r = a.finish();
//
// Memory does not grow with the file: one burst of samples per sensor at a
// time, plus the results (about 0.5 KB per burst with its spectrum).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "analysis/results.h"
#include "analysis/settings.h"

namespace analysis {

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
