// One burst of pressure in, its depth, surface spectrum and wave statistics
// out. Linear theory carries the pressure spectrum up to the surface: divided
// by K(f)^2 where the sensor sees enough of a wave (K >= the limit), cut (or
// continued by a fitted f^-4 tail) above.
#pragma once

#include <complex>
#include <vector>

#include "analysis/fft.h"
#include "analysis/results.h"
#include "analysis/settings.h"

namespace analysis {

// The tail is fitted to the band from this share of the cut-off frequency up
// to it: close enough to the cut to follow the spectrum's fall there, wide
// enough to hold several bins. (The NetCDF export says so from here.)
constexpr double kTailFitFrom = 0.8;

// A burst with more of its samples filled in than this (per cent) has no
// depth (nor tide): its mean would be more the interpolation's than the sea's.
constexpr double kMaxFilledForDepthPct = 50.0;

class BurstAnalyser {
public:
    explicit BurstAnalyser(const Settings& settings);

    // The band centres of every spectrum this analyser makes, Hz.
    const std::vector<double>& bandCentres() const { return bandCentres_; }

    // Fills `burst`'s depth, wave statistics and spectrum from its pressure
    // (bar, evenly spaced at burst.rate, gaps already filled); the atmosphere
    // (bar) is subtracted for the depth. Flags already set are kept.
    // keepSurface: the reconstructed surface goes into burst.surface.
    void analyse(const std::vector<double>& pressureBar, double atmosphereBar, double sensorHeight,
                 BurstResult& burst, bool keepSurface = false);

private:
    void waves(const std::vector<double>& pressureBar, double depth, double sensorHeight,
               BurstResult& burst, bool keepSurface);
    void zeroCrossings(const std::vector<double>& eta, double rate, BurstResult& burst);

    Settings settings_;
    double metresPerBar_;
    std::vector<double> bandCentres_;
    RealFft fft_;
    std::vector<double> head_, tapered_, eta_, energy_, response_;
    std::vector<std::complex<double>> coefficients_;
};

// A sensor out of range sits at its limit: several separate runs of equal
// values at the burst's highest (or lowest) reading.
bool LooksClipped(const std::vector<double>& values);

}  // namespace analysis
