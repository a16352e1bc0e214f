// What the wave and tide analysis is asked to do. Every field has a default
// that suits a file of the instrument's main sensor in salt water.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace analysis {

// A pressure sensor to analyse: device 1 is the instrument's own sensor,
// 2 to 16 external ones; each sits at its own height above the sea bed.
struct Sensor {
    int device = 1;
    double heightAboveBed = 10.0;  // m, as the program's processing starts
};

struct Settings {
    std::vector<Sensor> sensors = {Sensor{}};

    bool freshWater = false;  // 10.19716 m/bar instead of 9.94846 m/bar
    // Absolute data include the atmosphere: it is subtracted, from the
    // barometer series when one is given, else the constant below. Gauge data
    // (the default; vented or zeroed sensors) are taken as they are.
    bool absolutePressure = false;
    double atmosphereBar = 1.01325;
    std::string barometerCsv;  // lines "time,pressure": ISO 8601 UTC, bar

    // The instrument's clock minus UTC, seconds (its clock is set by hand).
    double clockAheadOfUtcSeconds = 0.0;

    // Continuous sampling is cut into windows of this length; bursts are
    // found from the gaps in the time tags and the file's burst settings.
    double windowSeconds = 1024.0;
    // Bursts shorter than this get a depth but no wave statistics.
    double minWaveSeconds = 128.0;

    // The surface spectrum is the pressure spectrum divided by K(f)^2 where
    // K >= minResponse; above that frequency the sensor sees too little, and
    // the spectrum is cut there, or continued by an f^-4 tail fitted just
    // below the cut when fitTail is set.
    double minResponse = 0.1;
    bool fitTail = true;
    double lowCutHz = 0.035;  // slower motion is tide and drift, not waves
    // Share of the burst tapered by a half cosine at each end (0.5 is a
    // Hann window over the whole burst). A short taper weighs every wave of
    // the burst alike, as its variance does; leakage stays far below what
    // matters for the K >= 0.1 correction (see docs/ANALYSIS.md).
    double taperShare = 0.02;

    // The reported spectra: bands of this width from 0 Hz to maxSpectrumHz.
    double bandWidthHz = 0.01;
    double maxSpectrumHz = 1.0;

    // Keeps the reconstructed surface of this burst (its index among each
    // sensor's bursts; -1 none) in BurstResult::surface: one burst's, so
    // memory stays bounded. A window showing a burst's surface analyses the
    // file again with this set.
    long surfaceBurst = -1;

    // A burst with more than this share (per cent) of its samples filled in
    // by interpolation gets no wave statistics and is flagged mostly_filled;
    // its depth and tide stay while at least half of it is real.
    double maxFilledPct = 10.0;

    // Where the instrument stood, for the exported files' metadata: degrees
    // north and east (NAN: not given) and the station's name.
    double latitude = NAN, longitude = NAN;
    std::string station;
    // How the results were made (the command line, or the window's
    // settings), for the NetCDF's history attribute.
    std::string history;
};

}  // namespace analysis
