/*
 * Gathers one sensor's samples into an open burst and closes it when a break arrives, when the
 * burst already holds its expected count, or at end(). Closing sets the short, gap and bad-value
 * flags, fills missing samples by straight lines between real ones, and passes the burst to the
 * sink. The burst, its presence mask and its bad count are reused: each new burst clears them,
 * while badValues_ keeps counting across the whole file.
 */
#include "analysis/series_builder.h"

#include "analysis/results.h"

namespace analysis {

void SeriesBuilder::sample(double time, int rate, bool breakBefore, double value, char seen) {
    if (open_ && breakBefore) {
        // Data resuming within the span this burst should have had means
        // samples went missing inside it, not that sampling ended on time.
        const double span = double(burst_.expected) / burst_.rate;
        // With 1024 expected samples at 4 Hz the span is 256 s, so data resuming 100 s after the
        // start is flagged as a gap inside the burst.
        close(time > burst_.start && time < burst_.start + span);
    }
    // A burst that is already full closes unflagged here, before this sample opens the next one.
    if (open_ && long(burst_.values.size()) >= burst_.expected) close(false);
    if (!open_) {
        open_ = true;
        burst_.values.clear();
        present_.clear();
        burst_.start = time;
        burst_.rate = rate;
        // Without setExpected a burst is 1024 seconds of samples: 4096 at 4 Hz.
        burst_.expected = expected_ ? expected_(rate) : 1024L * rate;
        burst_.missing = burst_.valid = 0;
        burst_.flags = 0;
        bad_ = 0;
    }
    // A missing sample holds 0.0 until close() fills it; present_ stays index for index with
    // values.
    burst_.values.push_back(seen == 1 ? value : 0.0);
    present_.push_back(seen == 1);
    if (seen == 1) {
        ++burst_.valid;
    } else {
        ++burst_.missing;
        // An unusable value counts as missing as well as bad.
        if (seen == 2) ++bad_, ++badValues_;
    }
}

void SeriesBuilder::end() {
    if (open_) close(false);
}

void SeriesBuilder::close(bool resumedInside) {
    open_ = false;
    std::vector<double>& v = burst_.values;
    const long n = long(v.size());
    if (n < burst_.expected) burst_.flags |= kFlagShort;
    if (resumedInside) burst_.flags |= kFlagGap;
    if (burst_.missing) burst_.flags |= kFlagGap;
    if (bad_) burst_.flags |= kFlagBadValues;
    // A burst with no real sample keeps its zeros, since there is nothing to interpolate from.
    if (burst_.missing && burst_.valid) {
        // Straight lines across the holes; the ends take the nearest value.
        long last = -1;
        // Running i up to n treats the position past the end as present, so a trailing hole is
        // filled too. With presence 1,0,0,1 and values a and b at the ends, index 1 gets
        // a+(b-a)/3.
        for (long i = 0; i <= n; ++i) {
            if (i < n && !present_[size_t(i)]) continue;
            const long from = last, to = i;
            for (long j = from + 1; j < to; ++j) {
                // A leading hole takes the first real value.
                if (from < 0) v[size_t(j)] = v[size_t(to)];
                else if (to >= n) v[size_t(j)] = v[size_t(from)];
                else
                    v[size_t(j)] = v[size_t(from)] + (v[size_t(to)] - v[size_t(from)]) *
                                                         double(j - from) / double(to - from);
            }
            last = i;
        }
    }
    sink_(burst_);
}

}  // namespace analysis
