#include "sim/sample_lines.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace sim {

namespace {

void Emit(const char* line, int length, std::string& wire, std::string& flash) {
    wire.append(line, length);
    wire += '\r';
    flash.append(line, length);
    flash += "\r\n";
}

}  // namespace

// The water warms and cools a little with the tide (warmer water on the
// flood) and wanders slowly; the sensor's own temperature lags it.
double WaterTemperature(const Sea& sea, double seaT) {
    const SeaConfig& c = sea.config();
    const double tideShare = c.tideAmplitude > 0.0 ? sea.tide(seaT) / c.tideAmplitude : 0.0;
    return 12.40 + 0.60 * tideShare + 0.05 * std::sin(2.0 * std::numbers::pi * seaT / 900.0);
}

double SensorTemperature(const Sea& sea, double seaT) { return WaterTemperature(sea, seaT - 300.0) + 0.15; }

double AppendSamplePeriod(const State& s, int rate, double seaT, const CivilTime* tag, std::string& wire,
                          std::string& flash) {
    char line[64];
    int n = std::snprintf(line, sizeof line, "D1,C0,%d", rate);
    Emit(line, n, wire, flash);
    if (tag) {
        n = std::snprintf(line, sizeof line, "D1,C8,%04d-%02d-%02d", tag->year, tag->month, tag->day);
        Emit(line, n, wire, flash);
        n = std::snprintf(line, sizeof line, "D1,C9,%02d:%02d:%02d", tag->hour, tag->minute, tag->second);
        Emit(line, n, wire, flash);
    }
    double pressure = 0.0;
    if (s.pressureSensor) {
        pressure = s.sea.pressureBar(seaT);
        n = std::snprintf(line, sizeof line, "D1,C1,%+.5f", pressure);
        Emit(line, n, wire, flash);
    }
    if (s.tempChannel && s.tempChannelFitted) {
        n = std::snprintf(line, sizeof line, "D1,C4,%+.2f", SensorTemperature(s.sea, seaT));
        Emit(line, n, wire, flash);
    }
    if (s.waterTemp && s.waterTempFitted) {
        n = std::snprintf(line, sizeof line, "D1,C6,%+.2f", WaterTemperature(s.sea, seaT));
        Emit(line, n, wire, flash);
    }
    for (int d = 2; d <= s.externalSensors + 1; ++d) {
        const double p = s.sea.pressureBar(seaT, (d - 1) * s.sea.config().externalSpacing);
        n = std::snprintf(line, sizeof line, "D%d,C1,%+.5f", d, p);
        Emit(line, n, wire, flash);
    }
    return pressure;
}

}  // namespace sim
