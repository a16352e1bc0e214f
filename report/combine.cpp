/*
 * Joins the results of separately analysed files into one: each file's first-sensor bursts are
 * moved into a single list and sorted by start, and bursts sharing a start are kept once. Messages
 * gain the file's name as a prefix, bytes and lines are summed, and the tide is made again against
 * the mean depth of the joined bursts.
 */
#include "report/combine.h"

#include <algorithm>

namespace report {

// Taken by value so the bursts can be moved out. One result comes back as it is, with its messages
// unprefixed; no results give a default result.
analysis::Result CombineResults(std::vector<analysis::Result> results, const std::vector<std::string>& names) {
    if (results.size() == 1) return std::move(results.front());
    analysis::Result all;
    if (results.empty()) return all;
    all.settings = results.front().settings;
    all.sensors.resize(1);
    std::vector<analysis::BurstResult>& bursts = all.sensors.front().bursts;
    for (size_t i = 0; i < results.size(); ++i) {
        analysis::Result& r = results[i];
        const std::string name = i < names.size() ? names[i] : "file " + std::to_string(i + 1);
        for (const std::string& m : r.messages) all.messages.push_back(name + ": " + m);
        if (!all.header.present && r.header.present) all.header = r.header;
        else if (r.header.present && r.header.serialNumber != all.header.serialNumber)
            all.messages.push_back(name + ": from another instrument (serial number " + r.header.serialNumber + ")");
        if (all.bandCentres.empty()) all.bandCentres = r.bandCentres;
        all.bytes += r.bytes;
        all.lines += r.lines;
        all.cancelled = all.cancelled || r.cancelled;
        if (r.sensors.empty()) continue;
        if (all.sensors.front().bursts.empty()) all.sensors.front().sensor = r.sensors.front().sensor;
        for (analysis::BurstResult& b : r.sensors.front().bursts) bursts.push_back(std::move(b));
    }
    // Stable, so of bursts with the same start the earlier file's copy stays first, and that is
    // the one unique keeps: if files A and B both hold a burst at 1000 s, A's is kept.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const auto& a, const auto& b) { return a.startTime < b.startTime; });
    const size_t before = bursts.size();
    bursts.erase(std::unique(bursts.begin(), bursts.end(),
                             [](const auto& a, const auto& b) { return a.startTime == b.startTime; }),
                 bursts.end());
    if (bursts.size() < before)
        all.messages.push_back(std::to_string(before - bursts.size()) +
                               " bursts are in more than one file and are counted once");
    double sum = 0;
    long withDepth = 0;
    for (const analysis::BurstResult& b : bursts)
        if (b.hasDepth) sum += b.depth, ++withDepth;
    const double mean = withDepth ? sum / double(withDepth) : 0.0;
    // Bursts without a depth keep the tide they had. For example, depths of 10.2, 10.4 and 10.6 m
    // give a mean of 10.4 and tides of -0.2, 0 and 0.2.
    for (analysis::BurstResult& b : bursts)
        if (b.hasDepth) b.tide = b.depth - mean;
    return all;
}

}  // namespace report
