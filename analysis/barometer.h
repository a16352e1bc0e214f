// The atmosphere over the sea from a barometer's CSV file: lines
// "time,pressure" with the time in ISO 8601 UTC and the pressure in bar; a
// first line that is no such pair (column names) is skipped.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace analysis {

class Barometer {
public:
    // False, with a message, when the file cannot be read or holds no reading.
    bool load(const std::string& path, std::string* error);
    bool empty() const { return readings_.empty(); }
    // Linear between readings; outside the series its nearest end, and
    // covered false (more than an hour from the nearest reading).
    double at(double seconds, bool& covered) const;

private:
    std::vector<std::pair<double, double>> readings_;  // (seconds since 1970, bar), in time order
};

}  // namespace analysis
