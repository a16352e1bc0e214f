// Several files of one deployment as one result: until the analysis reads
// a season's files as one record, each file is analysed on its own and the
// results are joined here.
#pragma once

#include <string>
#include <vector>

#include "analysis/results.h"

namespace report {

// The first sensor's bursts of every result in time order, a burst that
// two files both hold (the same start) once, and the tide made again
// against the mean depth of them all (of the bursts with a depth), as the analysis makes it for one
// file. The header is the first file's that has one; the messages are
// each file's, named by `names`.
analysis::Result CombineResults(std::vector<analysis::Result> results, const std::vector<std::string>& names);

}  // namespace report
