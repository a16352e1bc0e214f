/*
 * Decides which seconds of the instrument's clock (counted since 1970) are sampled. Before the
 * delayed start time, with its seconds set to zero, nothing is sampled. In burst mode a second is
 * sampled when its second of the day falls in the first burstLength minutes of its burstInterval
 * window. NextSamplingSecond jumps from window start to window start and checks each with the same
 * test.
 */
#include "sim/sampling_rules.h"

namespace sim {

namespace {

long long SecondOfDay(long long sec) {
    const long long r = sec % 86400;
    // Keeps the remainder in 0 to 86399 for seconds before 1970 as well.
    return r < 0 ? r + 86400 : r;
}

long long StartSecond(const State& s) {
    CivilTime t = s.startTime;
    t.second = 0;
    return ToSeconds(t);
}

}  // namespace

bool InBurstMode(const State& s) { return s.burstLength > 0 && s.burstInterval > s.burstLength; }

bool IsSampling(const State& s, long long sec) {
    if (s.delayedStart && sec < StartSecond(s)) return false;
    if (!InBurstMode(s)) return true;
    return SecondOfDay(sec) % (s.burstInterval * 60LL) < s.burstLength * 60LL;
}

long long NextSamplingSecond(const State& s, long long sec) {
    long long t = sec + 1;
    for (int guard = 0; guard < 8; ++guard) {
        if (s.delayedStart && t < StartSecond(s)) t = StartSecond(s);
        if (IsSampling(s, t)) return t;
        // Next burst start, or midnight, where the bursts begin again.
        const long long period = s.burstInterval * 60LL;
        const long long ofDay = SecondOfDay(t);
        // Example: a 60-minute interval at second of day 3570 jumps to 3600; a window running past
        // midnight is cut to 86400.
        const long long next = (ofDay / period + 1) * period;
        t += (next < 86400 ? next : 86400) - ofDay;
    }
    return t;
}

long long IntervalOf(const State& s, long long sec) {
    if (s.burstInterval <= 0) return 0;
    const long long day = (sec - SecondOfDay(sec)) / 86400;
    // Example: second 3700 of day 2 with a 60-minute interval gives 200001, so each day's windows
    // get new values.
    return day * 100000 + SecondOfDay(sec) / (s.burstInterval * 60LL);
}

}  // namespace sim
