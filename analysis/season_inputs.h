// The files of a season, before any is analysed: the paths given, each
// directory opened into its files, each stored file's start read from its
// beginning, and all put in the order of their times.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/season.h"

namespace analysis {

// Directories become their files (not those of their subdirectories, not
// hidden ones, not unfinished FILE.partial ones), in name order; a directory without files, and a
// path that cannot be opened, come back Unreadable with a note.
std::vector<SeasonFile> ListSeasonFiles(const std::vector<std::string>& inputs);

// Reads the start of a regular file (at most its first megabyte): its first
// time tag less the periods before it, else its header's date and time.
// A file found in a directory without a data line there is NotStored.
void ReadFileStart(SeasonFile& file, double clockAheadOfUtcSeconds,
                   const std::function<bool()>& stop);

// Timed files by their start (the longer first where two start together),
// then the untimed ones as given; those left alone last.
void OrderByTime(std::vector<SeasonFile>& files);

}  // namespace analysis
