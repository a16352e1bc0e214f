// The daily table: per UTC day the bursts, Hm0's least, mean and greatest
// value and the tide's range.
#pragma once

#include <string>
#include <vector>

#include "analysis/results.h"

namespace report {

struct DayRow {
    double dayStart = 0;  // seconds since 1970, 00:00 UTC
    int bursts = 0;
    int withWaves = 0;  // bursts with wave statistics: Hm0's figures are of these
    int withDepth = 0;  // bursts with a depth: the tide's range is of these
    double hm0Min = 0, hm0Mean = 0, hm0Max = 0;
    double tideLow = 0, tideHigh = 0;
};

// The days that hold a burst's start, in time order.
std::vector<DayRow> DailyRows(const std::vector<analysis::BurstResult>& bursts);
// A row as the table prints it: date, bursts, Hm0 min, mean, max, tide range.
std::vector<std::string> DayCells(const DayRow& row);

}  // namespace report
