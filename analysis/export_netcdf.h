// One sensor's bursts as a CF-1.8 NetCDF time series (featureType
// timeSeries): the burst statistics over time, the band-averaged surface
// spectra over time and frequency, and the analysis settings and the
// program's version in the attributes.
#pragma once

#include <string>

#include "analysis/results.h"

namespace analysis {

bool WriteNetcdfFile(const Result& result, size_t sensor, const std::string& path, std::string* error);

}  // namespace analysis
