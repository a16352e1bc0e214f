// Files of a known sea for the analysis tests: the simulator writes them
// (with the truth of every burst) into memory, the analysis reads them back.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "sim/sea_file.h"
#include "sim/state.h"

namespace analysis_test {

struct SeaCase {
    const char* name;
    double depth;         // water over the bed, m
    double sensorHeight;  // m above the bed
    double tp;            // s
    int rate;             // Hz
    int burstSamples;     // continuous sampling cut into windows of this many samples
    double hs = 1.0;
    double gamma = 1.0;  // JONSWAP peak enhancement
    double tide = 0.5;   // amplitude, m
    int bursts = 3;
    double tpBands = 1.0;        // how far the peak may stray, in bands
    double hm0Tolerance = 0.03;  // against the truth of all frequencies
};

struct SeaFile {
    std::string text;
    std::vector<sim::TrueBurst> truth;
    sim::Sea sea;
};

inline sim::SeaFileOptions OptionsFor(const SeaCase& c) {
    sim::SeaFileOptions o;
    o.config.clockStart = "2026-03-05T07:04:00";
    o.config.sampleRate = c.rate;
    o.config.burstLength = 0;
    o.config.burstInterval = 60;
    o.config.sea.depth = c.depth - c.sensorHeight;
    o.config.sea.sensorHeight = c.sensorHeight;
    o.config.sea.randomSea = true;
    o.config.sea.significantHeight = c.hs;
    o.config.sea.peakPeriod = c.tp;
    o.config.sea.peakEnhancement = c.gamma;
    o.config.sea.tideAmplitude = c.tide;
    o.config.seed = 7;
    o.truthWindowSeconds = double(c.burstSamples) / c.rate;
    o.durationSeconds = o.truthWindowSeconds * c.bursts;
    return o;
}

inline SeaFile WriteSea(const sim::SeaFileOptions& o) {
    SeaFile f;
    std::ostringstream out;
    std::string error;
    if (!sim::WriteSeaFile(o, out, &f.truth, &error)) return f;
    f.text = out.str();
    sim::SeaConfig sea = o.config.sea;
    sea.seed = o.config.seed;
    f.sea.configure(sea);
    return f;
}

inline analysis::Settings SettingsFor(const SeaCase& c) {
    analysis::Settings s;
    s.sensors = {{1, c.sensorHeight}};
    s.windowSeconds = double(c.burstSamples) / c.rate;
    return s;
}

// Feeds the text in chunks of `chunk` bytes, as a reader of a big file would.
inline analysis::Result Analyse(const std::string& text, const analysis::Settings& s,
                                size_t chunk = 65536) {
    analysis::Analyzer a(s);
    for (size_t at = 0; at < text.size(); at += chunk)
        a.feed(text.data() + at, std::min(chunk, text.size() - at));
    return a.finish();
}

}  // namespace analysis_test
