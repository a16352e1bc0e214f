/*
 * Builds one sample period's text for two outputs at once. Each line is appended to the wire copy
 * ended by CR and to the flash copy ended by CR LF, so the two copies stay in step line for line.
 * Values come from the state's Sea at the given sea time, formatted with fixed decimals.
 * Temperatures follow the tide rather than a separate model.
 */
#include "sim/sample_lines.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "sim/decimal_text.h"

namespace sim {

namespace {

// The length comes from the caller, who takes it from snprintf's result or the string's size.
void Emit(const char* line, int length, std::string& wire, std::string& flash) {
    wire.append(line, length);
    wire += '\r';
    flash.append(line, length);
    flash += "\r\n";
}

// A data line whose value is a number with decimals.
void EmitNumber(const std::string& head, const std::string& number, std::string& wire,
                std::string& flash) {
    const std::string line = head + number;
    Emit(line.c_str(), static_cast<int>(line.size()), wire, flash);
}

}  // namespace

// The water warms and cools a little with the tide (warmer water on the
// flood) and wanders slowly; the sensor's own temperature lags it.
double WaterTemperature(const Sea& sea, double seaT) {
    const SeaConfig& c = sea.config();
    // The share runs from -1 to 1 and is 0 with no tide; example: a tide of +0.25 m at 0.5 m
    // amplitude adds 0.30 degrees.
    const double tideShare = c.tideAmplitude > 0.0 ? sea.tide(seaT) / c.tideAmplitude : 0.0;
    return 12.40 + 0.60 * tideShare + 0.05 * std::sin(2.0 * std::numbers::pi * seaT / 900.0);
}

double SensorTemperature(const Sea& sea, double seaT) {
    // Reads the water temperature of 300 s of sea time earlier, plus 0.15 degrees.
    return WaterTemperature(sea, seaT - 300.0) + 0.15;
}

double AppendSamplePeriod(const State& s, int rate, double seaT, const CivilTime* tag,
                          std::string& wire, std::string& flash) {
    char line[64];
    // The sample-period line comes first; the time tag lines, when asked for, follow it before any
    // sensor.
    int n = std::snprintf(line, sizeof line, "D1,C0,%d", rate);
    Emit(line, n, wire, flash);
    if (tag) {
        n = std::snprintf(line, sizeof line, "D1,C8,%04d-%02d-%02d", tag->year, tag->month,
                          tag->day);
        Emit(line, n, wire, flash);
        n = std::snprintf(line, sizeof line, "D1,C9,%02d:%02d:%02d", tag->hour, tag->minute,
                          tag->second);
        Emit(line, n, wire, flash);
    }
    double pressure = 0.0;
    // Without a main pressure sensor the returned pressure stays 0.
    if (s.pressureSensor) {
        pressure = s.sea.pressureBar(seaT);
        EmitNumber("D1,C1,", FixedText(pressure, 5, true), wire, flash);
    }
    if (s.tempChannel && s.tempChannelFitted) {
        EmitNumber("D1,C4,", FixedText(SensorTemperature(s.sea, seaT), 2, true), wire, flash);
    }
    if (s.waterTemp && s.waterTempFitted) {
        EmitNumber("D1,C6,", FixedText(WaterTemperature(s.sea, seaT), 2, true), wire, flash);
    }
    // External sensors are devices 2 to externalSensors+1, each one spacing lower than the last:
    // with two, D2 is one spacing down and D3 two.
    for (int d = 2; d <= s.externalSensors + 1; ++d) {
        const double p = s.sea.pressureBar(seaT, (d - 1) * s.sea.config().externalSpacing);
        n = std::snprintf(line, sizeof line, "D%d,C1,", d);
        EmitNumber(line, FixedText(p, 5, true), wire, flash);
    }
    return pressure;
}

}  // namespace sim
