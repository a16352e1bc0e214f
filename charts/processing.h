// Pressure processing: water depth, tide level and wave surface (linear wave
// theory) from the pressure of each raw trace, for the processed-data chart.
// Index 0 to 3 is trace 1 to 4 of both charts; processed trace i takes the
// pressure of raw trace i.
#pragma once

#include "charts/raw_chart.h"  // kNoPoint

// The running mean of one trace's depth, as the tide level and the wave surface
// both keep it: first the plain mean over an averaging length of N samples,
// then a running filter of span S averaging lengths (S is 10 for the tide, 4
// for the waves).
struct Averager {
    double samples = 0.0;    // N: averaging length in samples
    double countdown = 0.0;  // samples left in the averaging
    double alpha = 0.0;      // weight of the level: (SN - 1) / (SN)
    double beta = 0.0;       // weight of a new depth: 1 / (SN)
    double level = 0.0;      // sum, then mean, then filtered level (m)
};

struct ProcessingState {
    // ---- settings (processed chart controls) ----
    int processingOn = 0;     // processing and the processed chart on
    int processMode[4] = {};  // 0 none, 1 water depth, 2 tide level, 3 wave surface
    int freshWater = 0;       // 0 salt water, nonzero fresh water
    // wavePeriod[4] and sensorHeight[4] live in charts/chart_state.h.

    // ---- results (plotted and shown by RawDataPlot) ----
    double processedPlotValues[4] = {kNoPoint, kNoPoint, kNoPoint,
                                     kNoPoint};  // result / plot divisor
    double processedDisplayValues[4] = {};       // result in metres

    // ---- the averagers ----
    int tideInitPending = 1;
    int waveInitPending = 1;
    Averager tide[4];  // level: the tide level
    Averager wave[4];  // level: the mean depth the waves move about
    // waveNumber[4] lives in charts/chart_state.h.
};
extern ProcessingState processing;

// Metres of water per bar.
constexpr double kSaltWaterMetresPerBar = 9.94846;
constexpr double kFreshWaterMetresPerBar = 10.19716;
constexpr double kGravity = 9.80665;  // m/s^2
// The largest factor by which the wave surface corrects a depth's deviation
// from the mean for the attenuation of wave pressure with depth. Waves too
// short for the depth leave almost no trace in the pressure, and the
// uncorrected factor 1/K would turn the sensor's noise into metres of surface
// (1e14 m for 1 s waves over 10 m; inf for 0.3 s). docs/PROCESSING.md.
constexpr double kMaxWaveAmplification = 10.0;

// The per-sample routines: pressure in bar (unscaled), trace 0 to 3.
void PreocessWaterDepth(double pressure, int trace);
void PreocessTideLevel(double pressure, int trace);
void PreocessWaveHeight(double pressure, int trace);
// Restarts the tide and the wave processing (every caller passes 0).
void ResetProcessCharting(int scope);

// Wavelength (m) of waves of `period` seconds over `depth` metres of water:
// bisection of the dispersion relation in [0, 1000] m from 50 m, ten halvings,
// so within about half a metre of the solution (and never below 0.049 m or
// above 999.1 m). Good enough for the processed chart's quick look, and used
// for nothing else: whatever needs a true wavelength solves the relation
// itself (docs/PROCESSING.md).
double WaveLengthFor(double period, double depth);
