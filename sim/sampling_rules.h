// When the instrument samples: held back until the delayed start time, and in
// bursts of burstLength minutes every burstInterval minutes (counted from
// midnight) unless sampling is continuous. Sampling starts and stops on whole
// minutes of the instrument's clock.
#pragma once

#include "sim/state.h"

namespace sim {

// Whether the second `sec` (instrument seconds since 1970) is sampled.
bool IsSampling(const State& state, long long sec);
// The first sampled second after `sec`; a very large value for never.
long long NextSamplingSecond(const State& state, long long sec);
// Which burst interval `sec` falls in: a new value asks for a time tag.
long long IntervalOf(const State& state, long long sec);
// Burst mode: bursts shorter than the interval; otherwise sampling is continuous.
bool InBurstMode(const State& state);

}  // namespace sim
