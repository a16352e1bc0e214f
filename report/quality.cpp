/*
 * Turns the bursts' flag bits into the quality section's text: runs of consecutive bursts with the
 * same nonzero flags, the names of the set bits, and a sentence for each known flag name.
 */
#include "report/quality.h"

#include <map>

namespace report {

std::vector<FlagRun> FlaggedRuns(const std::vector<analysis::BurstResult>& bursts) {
    std::vector<FlagRun> runs;
    // Because this starts at 0, the first flagged burst opens a run, and runs.back() exists
    // whenever previous is nonzero. An unflagged burst or a change of flags ends the run, so flags
    // 2, 2, 0, 2, 3 give runs of 2, 1 and 1 bursts.
    unsigned previous = 0;
    for (const analysis::BurstResult& b : bursts) {
        if (b.flags != 0 && b.flags == previous) {
            runs.back().to = b.startTime;
            ++runs.back().bursts;
        } else if (b.flags != 0) {
            runs.push_back(FlagRun{b.startTime, b.startTime, 1, b.flags});
        }
        previous = b.flags;
    }
    return runs;
}

std::string FlagList(unsigned flags) {
    const std::vector<std::string>& names = analysis::FlagNames();
    std::string list;
    // Bit i stands for names[i], and bits at or above the count of names are not listed. Flags 5
    // list names[0], then names[2].
    for (size_t bit = 0; bit < names.size(); ++bit) {
        if (!(flags & (1u << bit))) continue;
        if (!list.empty()) list += ", ";
        list += names[bit];
    }
    return list;
}

std::string FlagMeaning(const std::string& name) {
    // Built once. A name here must match FlagNames' spelling exactly, or the quality table's "why"
    // cell stays empty.
    static const std::map<std::string, std::string> meanings = {
        {"short", "a short burst: the file starts or ends inside it, or sampling stopped"},
        {"gap", "samples missing inside the burst, filled in"},
        {"clipped", "the pressure sat at its extreme: a sensor at its limit"},
        {"bad_values", "unreadable or impossible values were left out"},
        {"no_barometer", "no barometer reading within an hour of the burst"},
        {"no_waves", "too short, or too little water over the sensor, for wave statistics"},
        {"tail_heavy", "over a quarter of Hm0's variance is the fitted tail, not measured"},
        {"mostly_filled", "most of the burst was filled in"},
        {"sensor_above_surface", "the sensor was out of the water"},
    };
    const auto it = meanings.find(name);
    return it == meanings.end() ? std::string() : it->second;
}

}  // namespace report
