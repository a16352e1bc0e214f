// A flash-card file of a chosen sea, written straight to a stream (a month of
// samples never sits in memory), with the truth of every burst: what the
// generated surface really did, for checking an analysis of the file.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/engine.h"

namespace sim {

struct SeaFileOptions {
    Config config;                    // identity, rate, bursts, clock start, sea
    double durationSeconds = 3600.0;  // of the instrument's clock from its start
    // Continuous sampling is judged in windows of this length (as an
    // analysis cuts it); bursts are judged whole.
    double truthWindowSeconds = 1024.0;
    // Files as the instrument cuts them: when given, a new file begins (with
    // its own header, dated that sample's second) at the first sample after
    // midnight every config.newFileDays days, and before a sample that would
    // take a file past fileLimit bytes. It is asked for the stream of file
    // 2, 3, ...; the first file goes to the stream WriteSeaFile is given.
    std::function<std::ostream*(int number)> nextFile;
    size_t fileLimit = 8u << 20;
};

struct TrueBurst {
    long long start = 0;    // instrument seconds since 1970 of its first sample
    double seaStart = 0.0;  // sea time of that sample (0 at the file's start)
    long samples = 0;
    int rate = 0;
    double hm0 = 0.0;    // 4 x the standard deviation of the waves' surface, all frequencies
    double tp = 0.0;     // the peak period of the sea asked for
    double depth = 0.0;  // mean water depth over the bed, tide included
};

// Writes the file (header, empty line, data lines, CR LF) and, when `truth`
// is given, fills it. False with a message when the options cannot be met.
bool WriteSeaFile(const SeaFileOptions& options, std::ostream& file, std::vector<TrueBurst>* truth,
                  std::string* error);

// "start,samples,rate,hm0_m,tp_s,depth_m": the start in ISO 8601.
void WriteTruthCsv(const std::vector<TrueBurst>& truth, std::ostream& out);

// 4 x the standard deviation, over a burst, of the waves of the sea below
// `maxFrequency` (Hz): the part of the surface a pressure sensor can see.
double TrueHm0Below(const Sea& sea, const TrueBurst& burst, double maxFrequency);

// How a spectrum's peak is read: as the analysis reads it (docs/ANALYSIS.md).
struct PeakReading {
    double bandHz = 0.01;      // the spectrum is averaged over bands this wide
    double taperShare = 0.02;  // a cosine taper over this share at each end
    double minHz = 0.0;        // the peak band's centre lies in [minHz, maxHz)
    double maxHz = 1.0;
};

// The peak period of the surface the sea really made over a burst: the
// spectrum of its waves (the tide left out) over exactly that burst's
// samples, read as `how` says: mean removed, tapered, its periodogram averaged
// over bands, smoothed 1-2-1, the highest band and a parabola through it and
// its neighbours. A sea of a few dozen lines has no peak of its own finer than
// its lines' spacing, and one burst of it samples that sea's spectrum with
// the scatter of any finite record; this is the peak that a perfect sensor at
// the surface would give, so that an analysis of the pressure is judged on
// what it adds (the fall of the pressure with depth and its correction, the
// tide, the file's rounding), not on the sea's luck.
double TruePeakPeriod(const Sea& sea, const TrueBurst& burst, const PeakReading& how);

}  // namespace sim
