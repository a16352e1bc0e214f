/*
 * Gathers bursts into UTC days by their start. Each day counts its bursts, keeps Hm0's least, sum
 * and greatest over the bursts with wave statistics, and keeps the tide's low and high over those
 * with a depth. The mean is divided out after all bursts are seen, and DayCells turns a row into
 * the table's six strings.
 */
#include "report/daily.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "report/text.h"

namespace report {

std::vector<DayRow> DailyRows(const std::vector<analysis::BurstResult>& bursts) {
    std::map<long long, DayRow> days;
    std::map<long long, double> hm0Sum;
    for (const analysis::BurstResult& b : bursts) {
        // floor keeps times before 1970 on the day before. A start of 90000 s is day 1, whose row
        // starts at 86400 s.
        const long long day = static_cast<long long>(std::floor(b.startTime / 86400.0));
        // The map is keyed by day number, so rows come out in time order whatever order the bursts
        // arrive in.
        auto [it, added] = days.try_emplace(day);
        DayRow& row = it->second;
        if (added) row.dayStart = double(day) * 86400.0;
        ++row.bursts;
        if (b.hasDepth) {  // a burst mostly filled in has no depth, so no tide
            // The first value seeds both ends, so the row's zero defaults never count as a tide.
            if (row.withDepth == 0) row.tideLow = row.tideHigh = b.tide;
            ++row.withDepth;
            row.tideLow = std::min(row.tideLow, b.tide);
            row.tideHigh = std::max(row.tideHigh, b.tide);
        }
        if (!b.hasWaves) continue;
        if (row.withWaves == 0) row.hm0Min = row.hm0Max = b.hm0;
        ++row.withWaves;
        row.hm0Min = std::min(row.hm0Min, b.hm0);
        row.hm0Max = std::max(row.hm0Max, b.hm0);
        hm0Sum[day] += b.hm0;
    }
    std::vector<DayRow> rows;
    for (auto& [day, row] : days) {
        if (row.withWaves) row.hm0Mean = hm0Sum[day] / row.withWaves;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> DayCells(const DayRow& row) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const bool waves = row.withWaves > 0;
    return {UtcDate(row.dayStart),
            std::to_string(row.bursts),
            Fixed(waves ? row.hm0Min : none, 2),
            Fixed(waves ? row.hm0Mean : none, 2),
            Fixed(waves ? row.hm0Max : none, 2),
            Fixed(row.withDepth ? row.tideHigh - row.tideLow : none, 2)};
}

}  // namespace report
