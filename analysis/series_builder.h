// Cuts one sensor's pressure series into bursts: a burst ends where the time
// tags jump (sampling stopped), where the rate changes, and when it holds as
// many samples as a burst of the file should (the burst length, or the
// analysis window for continuous sampling).
#pragma once

#include <functional>
#include <vector>

namespace analysis {

struct PendingBurst {
    std::vector<double> values;  // bar, missing ones filled in linearly
    double start = 0.0;          // seconds since 1970 UTC
    double rate = 0.0;
    long expected = 0;
    long missing = 0;
    long valid = 0;
    unsigned flags = 0;
};

class SeriesBuilder {
public:
    using Sink = std::function<void(PendingBurst&)>;
    explicit SeriesBuilder(Sink sink) : sink_(std::move(sink)) {}
    void setExpected(std::function<long(int rate)> expected) { expected_ = std::move(expected); }

    // One sample period at `time`; breakBefore when it does not follow the
    // previous one; seen: 1 a value, 2 an unusable value, 0 none.
    void sample(double time, int rate, bool breakBefore, double value, char seen);
    void end();  // the end of the file
    long long badValues() const { return badValues_; }

private:
    void close(bool resumedInside);

    Sink sink_;
    std::function<long(int)> expected_;
    PendingBurst burst_;
    std::vector<char> present_;
    bool open_ = false;
    long bad_ = 0;
    long long badValues_ = 0;
};

}  // namespace analysis
