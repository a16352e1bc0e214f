#include "analysis/export_csv.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "analysis/file_reader.h"

namespace analysis {

namespace {

// A finite number with the given decimals, or nothing.
std::string Field(bool present, double value, int decimals) {
    if (!present || !std::isfinite(value)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace

void WriteCsv(const Result& result, size_t sensor, std::ostream& out) {
    // The program's text files end their lines with CR LF.
    out << "time,depth_m,tide_m,hm0_m,tp_s,tm01_s,tm02_s,h13_m,hmax_m,tz_s,flags\r\n";
    if (sensor >= result.sensors.size()) return;
    for (const BurstResult& b : result.sensors[sensor].bursts) {
        const bool w = b.hasWaves;
        const bool peak = w && b.tp > 0.0;
        const bool crossings = w && b.waves > 0;
        out << IsoUtc(b.startTime) << ',' << Field(true, b.depth, 4) << ',' << Field(true, b.tide, 4) << ','
            << Field(w, b.hm0, 4) << ',' << Field(peak, b.tp, 3) << ',' << Field(w && b.tm01 > 0, b.tm01, 3) << ','
            << Field(w && b.tm02 > 0, b.tm02, 3) << ',' << Field(crossings, b.h13, 4) << ','
            << Field(crossings, b.hmax, 4) << ',' << Field(crossings, b.tz, 3) << ',' << b.flags << "\r\n";
    }
}

bool WriteCsvFile(const Result& result, size_t sensor, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) WriteCsv(result, sensor, out);
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace analysis
