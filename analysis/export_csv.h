// One row per burst of one sensor, as a CSV file any spreadsheet or pandas
// reads without options: time (ISO 8601 UTC, the burst's start), depth_m,
// tide_m, hm0_m, tp_s, tm01_s, tm02_s, h13_m, hmax_m, tz_s, flags,
// filled_pct. A number the burst could not give (no wave statistics, no
// depth) is an empty field. Header and rows come from one column table, so
// they cannot drift apart; new columns go at the end, as readers of stored
// files count on the order.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/results.h"

namespace analysis {

struct CsvColumn {
    const char* name;  // the header is name_unit, or the name alone
    const char* unit;  // "" for none
    std::function<std::string(const BurstResult&)> text;  // "" when the burst has no such number
};
const std::vector<CsvColumn>& CsvColumns();

// The pieces, for a writer that puts several results into one file.
void WriteCsvHeader(std::ostream& out);
void WriteCsvRow(const BurstResult& burst, std::ostream& out);

void WriteCsv(const Result& result, size_t sensor, std::ostream& out);
bool WriteCsvFile(const Result& result, size_t sensor, const std::string& path, std::string* error);

}  // namespace analysis
