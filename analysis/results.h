// What the wave and tide analysis gives back: per sensor, per burst, the
// depth, the wave statistics, the flags and the band-averaged spectrum.
#pragma once

#include <string>
#include <vector>

#include "analysis/settings.h"

namespace analysis {

// Why a burst's numbers deserve care (bits of BurstResult::flags).
enum BurstFlag : unsigned {
    kFlagShort = 1,         // fewer samples than a burst of the file should have
    kFlagGap = 2,           // samples missing: a jump in the time tags, or periods without a value
    kFlagClipped = 4,       // the pressure sat at its extreme, as a sensor out of range does
    kFlagBadValues = 8,     // unreadable or impossible pressure values were left out
    kFlagNoBarometer = 16,  // the barometer series did not cover the burst
    kFlagNoWaves = 32,      // too short, or the sensor out of the water: no wave statistics
    kFlagTailHeavy =
        64,  // over a quarter of Hm0's variance is the fitted tail: the sensor saw too little
    kFlagMostlyFilled = 128,  // more than Settings::maxFilledPct of the samples were filled in
    kFlagSensorAboveSurface =
        256,  // the sensor's height above the bed exceeds the burst's water depth
};
// The flag names in bit order, as the exported files list them.
const std::vector<std::string>& FlagNames();

struct BurstResult {
    double startTime = 0.0;  // seconds since 1970-01-01 UTC, the first sample
    double rate = 0.0;       // Hz
    long samples = 0;
    long expectedSamples = 0;
    long missingSamples = 0;  // filled in by interpolation
    double filledPct = 0.0;   // missingSamples as a share (per cent) of the burst's samples
    unsigned flags = 0;

    double meanPressureBar = 0.0;
    double atmosphereBar = 0.0;    // subtracted
    double depthOverSensor = 0.0;  // m
    double depth = 0.0;            // m over the bed: over the sensor plus its height
    double tide = 0.0;             // m: depth less the mean depth of the record
    // depth, depthOverSensor and tide are set: at least half of the burst
    // was measured, not filled in.
    bool hasDepth = true;

    bool hasWaves = false;  // the wave statistics below are set
    // tp: the peak period fitted through the smoothed spectrum's peak;
    // tpBand: the centre of the band holding that peak.
    double hm0 = 0.0, tp = 0.0, tpBand = 0.0, tm01 = 0.0, tm02 = 0.0, width = 0.0;
    double h13 = 0.0, hmax = 0.0, tz = 0.0;
    long waves = 0;             // zero up-crossing waves counted
    double cutFrequency = 0.0;  // Hz: K falls below the limit here
    double tailShare = 0.0;     // share of m0 from the fitted tail

    // m^2/Hz per band of the result's band grid; negative where the burst
    // holds no frequency of the band (above its Nyquist frequency).
    std::vector<float> spectrum;
    // m at `rate` from startTime: the reconstructed surface elevation about
    // the burst's mean, only for the burst Settings::surfaceBurst names.
    std::vector<float> surface;
};

struct SensorResult {
    Sensor sensor;
    std::vector<BurstResult> bursts;
};

// What the file's header said (absent fields stay empty or 0).
struct FileHeader {
    bool present = false;
    std::string version, partNumber, serialNumber, dateTime;
    int sampleRate = 0, burstLengthMin = 0, burstIntervalMin = 0;
    std::string newFileLength;
};

struct Result {
    Settings settings;
    FileHeader header;
    std::vector<double> bandCentres;  // Hz
    std::vector<SensorResult> sensors;
    std::vector<std::string> messages;  // what went wrong, for the user
    long long bytes = 0, lines = 0;
    bool cancelled = false;
};

}  // namespace analysis
