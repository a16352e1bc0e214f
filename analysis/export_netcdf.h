// One sensor's bursts as a CF-1.8 NetCDF time series (featureType
// timeSeries) with the ACDD-1.3 discovery attributes: the station (name,
// position when given, the sensor's depth and height), the burst statistics
// over time with the bursts' time bounds and each statistic's flags, the
// band-averaged surface spectra over time and the analysed frequencies, and
// the analysis settings and the program's version in the attributes.
#pragma once

#include <string>

#include "analysis/results.h"

namespace analysis {

// The words of the file's spectrum_method and high_frequency_tail
// attributes, made from the settings and constants the analysis uses.
std::string SpectrumMethodText(const Settings& settings);
std::string TailText(const Settings& settings);

bool WriteNetcdfFile(const Result& result, size_t sensor, const std::string& path,
                     std::string* error);

}  // namespace analysis
