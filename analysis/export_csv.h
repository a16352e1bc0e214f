// One row per burst of one sensor, as a CSV file any spreadsheet or pandas
// reads without options: time (ISO 8601 UTC, the burst's start), depth_m,
// tide_m, hm0_m, tp_s, tm01_s, tm02_s, h13_m, hmax_m, tz_s, flags. A number
// the burst could not give (no wave statistics) is an empty field.
#pragma once

#include <ostream>
#include <string>

#include "analysis/results.h"

namespace analysis {

void WriteCsv(const Result& result, size_t sensor, std::ostream& out);
bool WriteCsvFile(const Result& result, size_t sensor, const std::string& path, std::string* error);

}  // namespace analysis
