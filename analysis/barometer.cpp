/*
 * Loads a barometer CSV into time-sorted (seconds, bar) readings, then answers atmosphere queries
 * by linear interpolation. load() has to run before at(); at() also reports whether a reading lies
 * close enough to trust the value.
 */
#include "analysis/barometer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "analysis/file_reader.h"

namespace analysis {

bool Barometer::load(const std::string& path, std::string* error) {
    readings_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the barometer file " + path;
        return false;
    }
    std::string line;
    long number = 0, bad = 0;
    // The first line is never counted as bad, so a line of column names passes silently, while
    // later unreadable lines are counted.
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t comma = line.find(',');
        long long seconds = 0;
        char* end = nullptr;
        const std::string value = comma == std::string::npos ? "" : line.substr(comma + 1);
        const double bar = std::strtod(value.c_str(), &end);
        const bool ok = comma != std::string::npos &&
                        ParseIsoSeconds(line.substr(0, comma), seconds) && end != value.c_str() &&
                        std::isfinite(bar) && bar > 0.5 && bar < 1.5;
        if (ok) {
            readings_.emplace_back(double(seconds), bar);
        } else if (number > 1) {
            ++bad;
        }
    }
    // A stable sort keeps readings that share a time in their file order.
    std::stable_sort(readings_.begin(), readings_.end());
    if (readings_.empty()) {
        if (error)
            *error = "the barometer file " + path + " holds no readings (time,pressure in bar)";
        return false;
    }
    // Success can still carry a message; analysis.cpp reports a non-empty one after a true return.
    if (bad && error)
        *error = std::to_string(bad) + " unreadable lines of the barometer file were skipped";
    return true;
}

double Barometer::at(double t, bool& covered) const {
    covered = false;
    if (readings_.empty()) return 0.0;
    constexpr double kReach = 3600.0;
    if (t <= readings_.front().first) {
        covered = readings_.front().first - t <= kReach;
        return readings_.front().second;
    }
    if (t >= readings_.back().first) {
        covered = t - readings_.back().first <= kReach;
        return readings_.back().second;
    }
    // With -1e300 as the pair's second value, this finds the first reading at or after t.
    const auto after =
        std::upper_bound(readings_.begin(), readings_.end(), std::make_pair(t, -1e300));
    const auto before = after - 1;
    const double span = after->first - before->first;
    covered = span <= 2.0 * kReach;
    // Example: readings of 1.00 bar at 0 s and 1.02 bar at 3600 s give, at 900 s, a share of 0.25
    // and 1.005 bar. They count as covered because the 3600 s gap is within 7200 s.
    const double share = span > 0.0 ? (t - before->first) / span : 0.0;
    return before->second + share * (after->second - before->second);
}

}  // namespace analysis
