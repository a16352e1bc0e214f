/*
 * Derives the instrument's sensor count, clock reading and battery voltage from State's fields and
 * the engine time.
 */
#include "sim/state.h"

#include <algorithm>
#include <cmath>

namespace sim {

int State::deviceCount() const {
    return (pressureSensor ? 1 : 0) + (tempChannel && tempChannelFitted ? 1 : 0) +
           (waterTemp && waterTempFitted ? 1 : 0) + externalSensors;
}

CivilTime State::clockAt(double now) const {
    // Floored, so the clock shows whole elapsed seconds.
    return FromSeconds(clockBaseSec + static_cast<long long>(std::floor(now - clockBaseNow)));
}

double State::batteryAt(double now) const {
    const double hours = (now - anchorNow) / 3600.0;
    // Linear from anchorNow but never below 10 V: 16.80 V at 0.01 V/h reads 16.56 V after 24 h.
    return std::max(10.0, batteryStart - batteryDropPerHour * hours);
}

}  // namespace sim
