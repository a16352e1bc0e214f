// The data lines of one sample period, as the instrument streams them and
// stores them on its flash card.
#pragma once

#include <string>

#include "sim/civil_time.h"
#include "sim/state.h"

namespace sim {

// Appends the lines of one sample period taken at sea time seaT: the
// sample-period line "D1,C0,<rate>", the time tag (when tag is given), then a
// line per enabled sensor. Each line goes to wire followed by CR and to flash
// followed by CR LF. Returns the main pressure sent (bar), or 0.
double AppendSamplePeriod(const State& state, int rate, double seaT, const CivilTime* tag,
                          std::string& wire, std::string& flash);

// Temperatures of the pressure sensor and of the water, degrees C.
double SensorTemperature(const Sea& sea, double seaT);
double WaterTemperature(const Sea& sea, double seaT);

}  // namespace sim
