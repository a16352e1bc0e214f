// Pressure processing. Depth over the sensor h = pressure x metres per bar.
// Tide level: the mean depth over two wave periods, then a slow running filter
// (span ten averaging lengths). Wave surface: the mean depth over two wave
// periods gives the wavelength (dispersion relation) and so the wave number;
// afterwards each depth's deviation from a running mean (span four averaging
// lengths) is corrected for the attenuation of wave pressure with depth, by a
// factor of at most kMaxWaveAmplification (docs/PROCESSING.md).
#include "charts/processing.h"

#include <cmath>

#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

ProcessingState processing;

namespace {

constexpr int kWaveLengthDisplays[4] = {PANEL_WAVELENGTH1, PANEL_WAVELENGTH2, PANEL_WAVELENGTH3,
                                        PANEL_WAVELENGTH4};

double DepthOf(double pressure) {
    return pressure * (processing.freshWater ? kFreshWaterMetresPerBar : kSaltWaterMetresPerBar);
}

void Output(int trace, double result) {
    processing.processedDisplayValues[trace] = result;
    processing.processedPlotValues[trace] = result / PressureRangeScale(pressureRange, 10.0);
}

void ShowIndicator(int control, int visible) {
    SetCtrlAttribute(mainPanel, control, ATTR_VISIBLE, visible);
}

// Averaging length of every trace: two wave periods of samples.
double AveragingSamples(int trace) { return wavePeriod[trace] * streamSampleRate * 2; }

// A rate of 0 or less ("D1,C0,-4" on a damaged line) is no rate: it would make
// the averaging length negative and the filter weights grow the level without
// end, so the set-up waits for a sample-period line with a real rate.
bool RateKnown() { return streamSampleRate > 0; }

// Spans of the running filters, in averaging lengths.
constexpr double kTideSpan = 10.0;
constexpr double kWaveSpan = 4.0;

// The first sample after a restart sets up every trace's averager (once a
// rate is known) and is not used itself. True while setting up.
bool SettingUp(int* initPending, Averager (&averagers)[4], double span) {
    if (!*initPending) return false;
    if (!RateKnown()) return true;
    *initPending = 0;
    for (int j = 0; j < 4; ++j) {
        const double n = AveragingSamples(j);
        averagers[j] = Averager{n, n, (span * n - 1) / (span * n), 1 / (span * n), 0.0};
    }
    return true;
}

enum class AveragerStep {
    kAveraging,  // the depth went into the mean, more are needed
    kMeanTaken,  // the depth completed the mean: level is the mean depth now
    kFiltered,   // the depth went into the running filter
};

AveragerStep AddDepth(Averager* a, double h) {
    if (a->countdown > 0) {
        a->countdown -= 1;
        a->level += h;
        if (a->countdown > 0) return AveragerStep::kAveraging;
        a->level = a->level / a->samples;
        return AveragerStep::kMeanTaken;
    }
    a->level = a->alpha * a->level + a->beta * h;
    return AveragerStep::kFiltered;
}

// The factor 1/K = cosh(k D) / cosh(k z) by which the wave part of the depth
// is multiplied, at most kMaxWaveAmplification (docs/PROCESSING.md). Written
// with exponentials so that short waves over deep water, whose cosh overflows,
// give the bound rather than inf / inf.
double WaveAmplification(double k, double sensorHeight, double depth) {
    const double a = std::fabs(k * depth), b = std::fabs(k * sensorHeight);
    const double ratio = std::exp(a - b) * (1.0 + std::exp(-2.0 * a)) / (1.0 + std::exp(-2.0 * b));
    return ratio < kMaxWaveAmplification ? ratio : kMaxWaveAmplification;
}

}  // namespace

double WaveLengthFor(double period, double depth) {
    const double twoPi = 2.0 * Pi();
    double lo = 0.0, hi = 1000.0, length = 50.0;
    for (int step = 0; step < 10; ++step) {
        const double speed =
            std::pow((kGravity * length / twoPi) * std::tanh(twoPi * depth / length), 0.5);
        if (period >= length / speed) {
            lo = length;
            length = length + (hi - length) * 0.5;
        } else {
            hi = length;
            length = lo + (length - lo) * 0.5;
        }
    }
    return length;
}

void PreocessWaterDepth(double pressure, int trace) { Output(trace, DepthOf(pressure)); }

void PreocessTideLevel(double pressure, int trace) {
    if (SettingUp(&processing.tideInitPending, processing.tide, kTideSpan)) return;
    Averager& tide = processing.tide[trace];
    switch (AddDepth(&tide, DepthOf(pressure))) {
        case AveragerStep::kAveraging: ShowIndicator(PANEL_TIDEAVERAGING, 1); break;
        case AveragerStep::kMeanTaken: ShowIndicator(PANEL_TIDEAVERAGING, 0); break;
        case AveragerStep::kFiltered: Output(trace, tide.level); break;
    }
}

void PreocessWaveHeight(double pressure, int trace) {
    if (SettingUp(&processing.waveInitPending, processing.wave, kWaveSpan)) return;
    Averager& wave = processing.wave[trace];
    const double h = DepthOf(pressure);
    switch (AddDepth(&wave, h)) {
        case AveragerStep::kAveraging: ShowIndicator(PANEL_WAVEAVERAGING, 1); break;
        case AveragerStep::kMeanTaken: {
            // End of the averaging: the wavelength for this period's mean depth.
            const double depth = wave.level + sensorHeight[trace];
            const double length = WaveLengthFor(wavePeriod[trace], depth);
            SetCtrlVal(mainPanel, kWaveLengthDisplays[trace], length);
            ChartStateToChange().waveNumber[trace] = 2.0 * Pi() / length;
            ShowIndicator(PANEL_WAVEAVERAGING, 0);
            break;
        }
        case AveragerStep::kFiltered: {
            const double depth = sensorHeight[trace] + wave.level;
            const double gain = WaveAmplification(waveNumber[trace], sensorHeight[trace], depth);
            Output(trace, wave.level + (h - wave.level) * gain);
            break;
        }
    }
}

void ResetProcessCharting(int /*scope: every caller restarts both*/) {
    for (int i = 0; i < 4; ++i) rawChart.traceStale[i] = 1;
    processing.tideInitPending = 1;
    ShowIndicator(PANEL_TIDEAVERAGING, 0);
    processing.waveInitPending = 1;
    for (int i = 0; i < 4; ++i) SetCtrlVal(mainPanel, kWaveLengthDisplays[i], 0.0);
    ShowIndicator(PANEL_WAVEAVERAGING, 0);
}
