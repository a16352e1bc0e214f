// The quality section: which bursts are flagged and why. Consecutive
// bursts with the same flags form one run, so a month of one sea state's
// flag reads as one line, not two thousand.
#pragma once

#include <string>
#include <vector>

#include "analysis/results.h"

namespace report {

struct FlagRun {
    double from = 0, to = 0;  // the first and the last burst's start
    int bursts = 0;
    unsigned flags = 0;
};

std::vector<FlagRun> FlaggedRuns(const std::vector<analysis::BurstResult>& bursts);
// The flags' names, as the exported files write them, joined by ", ".
std::string FlagList(unsigned flags);
// What a flag (by its name) says about a burst, in words; "" for one unknown here.
std::string FlagMeaning(const std::string& name);

}  // namespace report
