#include "analysis/burst_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/linear_waves.h"

namespace analysis {

namespace {
// A burst whose variance is more than this share guessed (the tail) says so.
constexpr double kHeavyTail = 0.25;
// Less water than this over the sensor: it is out of the water (a few
// centimetres make no waves to speak of, and hold the sensor's noise).
constexpr double kInWaterMetres = 0.05;
}  // namespace

BurstAnalyser::BurstAnalyser(const Settings& settings)
    : settings_(settings),
      metresPerBar_(settings.freshWater ? kMetresPerBarFresh : kMetresPerBarSalt) {
    const double width = settings_.bandWidthHz > 0.0 ? settings_.bandWidthHz : 0.01;
    settings_.bandWidthHz = width;
    const int bands =
        std::max(1, int(std::lround(std::max(settings_.maxSpectrumHz, width) / width)));
    for (int j = 0; j < bands; ++j) bandCentres_.push_back((j + 0.5) * width);
}

bool LooksClipped(const std::vector<double>& values) {
    if (values.size() < 8) return false;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    if (*lo == *hi) return false;  // a still reading is calm water, not a clipped one
    auto runsAt = [&](double level) {
        int runs = 0;
        size_t length = 0;
        for (double v : values) {
            if (v == level) {
                if (++length == 3) ++runs;
            } else {
                length = 0;
            }
        }
        return runs;
    };
    return runsAt(*hi) >= 3 || runsAt(*lo) >= 3;
}

void BurstAnalyser::analyse(const std::vector<double>& p, double atmosphereBar, double sensorHeight,
                            BurstResult& burst, bool keepSurface) {
    burst.samples = long(p.size());
    burst.atmosphereBar = atmosphereBar;
    burst.filledPct = p.empty() ? 0.0 : 100.0 * double(burst.missingSamples) / double(p.size());
    double sum = 0.0;
    for (double v : p) sum += v;
    burst.meanPressureBar = p.empty() ? 0.0 : sum / double(p.size());
    burst.depthOverSensor = (burst.meanPressureBar - atmosphereBar) * metresPerBar_;
    burst.depth = burst.depthOverSensor + sensorHeight;
    if (LooksClipped(p)) burst.flags |= kFlagClipped;
    // No water over the sensor: the sensor stands above the surface (or its
    // height, or the atmosphere taken off, is wrong), and what it reads is
    // neither a depth over the bed nor waves.
    const bool inWater = burst.depthOverSensor > kInWaterMetres;
    if (!inWater) burst.flags |= kFlagSensorAboveSurface;

    burst.spectrum.assign(bandCentres_.size(), -1.0f);
    // Interpolated stretches carry no waves: a burst that is mostly straight
    // lines would report the lines' spectrum. Its mean still holds while at
    // least half of it was measured.
    const bool mostlyFilled = burst.filledPct > settings_.maxFilledPct;
    if (mostlyFilled) burst.flags |= kFlagMostlyFilled;
    burst.hasDepth = burst.filledPct <= kMaxFilledForDepthPct;
    const bool longEnough =
        double(p.size()) >= std::max(16.0, settings_.minWaveSeconds * burst.rate);
    if (!longEnough || !inWater || mostlyFilled) {
        burst.flags |= kFlagNoWaves;
        return;
    }
    waves(p, burst.depth, sensorHeight, burst, keepSurface);
}

void BurstAnalyser::waves(const std::vector<double>& p, double depth, double z, BurstResult& burst,
                          bool keepSurface) {
    const size_t n = p.size();
    const double rate = burst.rate;
    const double df = rate / double(n);
    const size_t bins = n / 2 + 1;

    // Pressure head about its straight-line trend (the tide within a burst).
    head_.resize(n);
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i) mean += p[i];
    mean /= double(n);
    const double middle = 0.5 * double(n - 1);
    double stt = 0.0, sxt = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) - middle;
        stt += t * t;
        sxt += t * (p[i] - mean);
    }
    const double slope = stt > 0.0 ? sxt / stt : 0.0;
    for (size_t i = 0; i < n; ++i)
        head_[i] = (p[i] - mean - slope * (double(i) - middle)) * metresPerBar_;

    // One tapered transform of the whole burst, scaled so that the one-sided
    // density integrates to the variance. The taper is a cosine over the
    // first and last 10 % (Tukey): flat in between, so every wave of the
    // burst counts alike, as in the burst's variance, yet the ends meet
    // without the jump that would leak energy past the cut-off.
    tapered_.resize(n);
    double power = 0.0;
    const double edge = std::max(1.0, settings_.taperShare * double(n - 1));
    for (size_t i = 0; i < n; ++i) {
        const double fromEnd = std::min(double(i), double(n - 1 - i));
        const double w =
            fromEnd >= edge ? 1.0 : 0.5 * (1.0 - std::cos(std::numbers::pi * fromEnd / edge));
        tapered_[i] = head_[i] * w;
        power += w * w;
    }
    fft_.forward(tapered_, coefficients_);
    energy_.assign(bins, 0.0);
    for (size_t k = 1; k < bins; ++k) {
        const double twoSided = (n % 2 == 0 && k == n / 2) ? 1.0 : 2.0;
        energy_[k] = twoSided * std::norm(coefficients_[k]) / (rate * power);
    }

    // Up to the cut, the surface spectrum is the pressure spectrum over K^2.
    response_.assign(bins, 0.0);
    size_t cut = bins;
    for (size_t k = 1; k < bins; ++k) {
        const double omega = 2.0 * std::numbers::pi * double(k) * df;
        const double K = PressureResponse(WaveNumber(omega, depth), z, depth);
        if (K < settings_.minResponse) {
            cut = k;
            break;
        }
        response_[k] = K;
        energy_[k] /= K * K;
    }
    burst.cutFrequency = double(std::min(cut, bins - 1)) * df;

    // Above the cut: an f^-4 tail with the energy of the band just below it,
    // up to the Nyquist frequency.
    double tailLevel = 0.0;
    if (settings_.fitTail && cut < bins) {
        double fitted = 0.0, shape = 0.0;
        for (size_t k = 1; k < cut; ++k) {
            const double f = double(k) * df;
            if (f < kTailFitFrom * double(cut) * df || f < settings_.lowCutHz) continue;
            fitted += energy_[k];
            shape += std::pow(f, -4.0);
        }
        if (shape > 0.0) tailLevel = fitted / shape;
    }
    for (size_t k = cut; k < bins; ++k) energy_[k] = tailLevel * std::pow(double(k) * df, -4.0);

    double m0 = 0.0, m1 = 0.0, m2 = 0.0, tail = 0.0;
    for (size_t k = 1; k < bins; ++k) {
        const double f = double(k) * df;
        if (f < settings_.lowCutHz) continue;
        const double e = energy_[k] * df;
        m0 += e;
        m1 += f * e;
        m2 += f * f * e;
        if (k >= cut) tail += e;
    }
    burst.hasWaves = true;
    burst.hm0 = 4.0 * std::sqrt(m0);
    burst.tailShare = m0 > 0.0 ? tail / m0 : 0.0;
    if (burst.tailShare > kHeavyTail) burst.flags |= kFlagTailHeavy;
    burst.tm01 = m1 > 0.0 ? m0 / m1 : 0.0;
    burst.tm02 = m2 > 0.0 ? std::sqrt(m0 / m2) : 0.0;
    burst.width = (m1 > 0.0 && m0 * m2 >= m1 * m1) ? std::sqrt(m0 * m2 / (m1 * m1) - 1.0) : 0.0;

    // Band averages on the fixed grid.
    const double width = settings_.bandWidthHz;
    std::vector<double> sums(bandCentres_.size(), 0.0);
    std::vector<int> counts(bandCentres_.size(), 0);
    for (size_t k = 1; k < bins; ++k) {
        const size_t j = size_t(double(k) * df / width);
        if (j >= sums.size()) break;
        sums[j] += energy_[k];
        ++counts[j];
    }
    for (size_t j = 0; j < sums.size(); ++j)
        burst.spectrum[j] = counts[j] ? float(sums[j] / counts[j]) : -1.0f;

    // The peak among the measured bands (not the tail, not the drift), of
    // the band spectrum smoothed once more with 1-2-1 weights: one burst's
    // band values scatter by tens of per cent, which a broad peak cannot
    // outweigh from one band to the next.
    const double cutHz = double(cut) * df;
    const size_t bandCount = sums.size();
    std::vector<double> smooth(bandCount, -1.0);
    for (size_t j = 0; j < bandCount; ++j) {
        if (!counts[j]) continue;
        double sum = 2.0 * burst.spectrum[j], weight = 2.0;
        if (j > 0 && counts[j - 1]) sum += burst.spectrum[j - 1], weight += 1.0;
        if (j + 1 < bandCount && counts[j + 1]) sum += burst.spectrum[j + 1], weight += 1.0;
        smooth[j] = sum / weight;
    }
    long peak = -1;
    for (size_t j = 0; j < bandCount; ++j) {
        if (!counts[j] || bandCentres_[j] < settings_.lowCutHz || bandCentres_[j] >= cutHz)
            continue;
        if (peak < 0 || smooth[j] > smooth[size_t(peak)]) peak = long(j);
    }
    burst.tp = burst.tpBand = 0.0;
    if (peak >= 0 && smooth[size_t(peak)] > 0.0) {
        const size_t j = size_t(peak);
        burst.tpBand = 1.0 / bandCentres_[j];
        double centre = bandCentres_[j];
        if (j > 0 && j + 1 < bandCount && counts[j - 1] && counts[j + 1]) {
            const double a = smooth[j - 1], b = smooth[j], c = smooth[j + 1];
            const double curve = a - 2.0 * b + c;
            if (curve < 0.0) centre += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) * width;
        }
        burst.tp = 1.0 / centre;
    }

    // The surface itself: the untapered burst through the same correction,
    // for the wave-by-wave statistics.
    fft_.forward(head_, coefficients_);
    for (size_t k = 0; k < bins; ++k) {
        const double f = double(k) * df;
        if (k == 0 || k >= cut || f < settings_.lowCutHz) coefficients_[k] = 0.0;
        else coefficients_[k] /= response_[k];
    }
    fft_.inverse(coefficients_, eta_, n);
    zeroCrossings(eta_, rate, burst);
    if (keepSurface) burst.surface.assign(eta_.begin(), eta_.end());
}

void BurstAnalyser::zeroCrossings(const std::vector<double>& eta, double rate, BurstResult& burst) {
    std::vector<double> heights;
    double periods = 0.0, lastCrossing = -1.0;
    double high = 0.0, low = 0.0;
    for (size_t i = 1; i < eta.size(); ++i) {
        high = std::max(high, eta[i]);
        low = std::min(low, eta[i]);
        if (eta[i - 1] < 0.0 && eta[i] >= 0.0) {
            const double at = double(i - 1) + eta[i - 1] / (eta[i - 1] - eta[i]);
            if (lastCrossing >= 0.0) {
                heights.push_back(high - low);
                periods += (at - lastCrossing) / rate;
            }
            lastCrossing = at;
            high = low = 0.0;
        }
    }
    burst.waves = long(heights.size());
    burst.h13 = burst.hmax = burst.tz = 0.0;
    if (heights.empty()) return;
    std::sort(heights.begin(), heights.end(), std::greater<double>());
    const size_t third = std::max<size_t>(1, heights.size() / 3);
    double top = 0.0;
    for (size_t i = 0; i < third; ++i) top += heights[i];
    burst.h13 = top / double(third);
    burst.hmax = heights.front();
    burst.tz = periods / double(heights.size());
}

}  // namespace analysis
