// Pressure processing. Depth over the sensor h = pressure x metres per bar.
// Tide level: the mean depth over two wave periods, then a slow running filter
// (span ten averaging lengths). Wave surface: the mean depth over two wave
// periods gives the wavelength (dispersion relation) and so the wave number;
// afterwards each depth's deviation from a running mean (span four averaging
// lengths) is corrected for the attenuation of wave pressure with depth, by a
// factor of at most kMaxWaveAmplification (docs/PROCESSING.md).
#include "charts/processing.h"

#include <cmath>

#include "app/state.h"
#include "charts/raw_chart.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

int processingOn = 0;
int processMode[4] = {0, 0, 0, 0};
int freshWater = 0;

double processedPlotValues[4] = {0.0, 0.0, 0.0, 0.0};
double processedDisplayValues[4] = {0.0, 0.0, 0.0, 0.0};

int tideInitPending = 1;
int waveInitPending = 1;
double tideSamples[4] = {};
double tideCountdown[4] = {};
double tideAlpha[4] = {};
double tideBeta[4] = {};
double tideLevel[4] = {};
double waveSamples[4] = {};
double waveCountdown[4] = {};
double waveAlpha[4] = {};
double waveBeta[4] = {};
double waveMean[4] = {};

namespace {

constexpr int kWaveLengthDisplays[4] = {PANEL_WAVELENGTH1, PANEL_WAVELENGTH2,
                                        PANEL_WAVELENGTH3, PANEL_WAVELENGTH4};

double DepthOf(double pressure) {
    return pressure * (freshWater ? kFreshWaterMetresPerBar : kSaltWaterMetresPerBar);
}

void Output(int trace, double result) {
    processedDisplayValues[trace] = result;
    processedPlotValues[trace] = result / ProcessedPlotDivisor(pressureRange);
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

double ProcessedPlotDivisor(int rangeCode) {
    if (rangeCode == 1) return 1.0;
    if (rangeCode == 3) return 3.0;
    return 10.0;
}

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
    if (tideInitPending) {
        if (!RateKnown()) return;
        tideInitPending = 0;
        for (int j = 0; j < 4; ++j) {
            const double n = AveragingSamples(j);
            tideSamples[j] = n;
            tideCountdown[j] = n;
            tideAlpha[j] = (10 * n - 1) / (10 * n);
            tideBeta[j] = 1 / (10 * n);
            tideLevel[j] = 0.0;
        }
        return;  // the set-up sample is not used
    }
    const double h = DepthOf(pressure);
    if (tideCountdown[trace] > 0) {
        tideCountdown[trace] -= 1;
        tideLevel[trace] += h;
        if (tideCountdown[trace] > 0) {
            ShowIndicator(PANEL_TIDEAVERAGING, 1);
        } else {
            tideLevel[trace] = tideLevel[trace] / tideSamples[trace];
            ShowIndicator(PANEL_TIDEAVERAGING, 0);
        }
        return;
    }
    tideLevel[trace] = tideAlpha[trace] * tideLevel[trace] + tideBeta[trace] * h;
    Output(trace, tideLevel[trace]);
}

void PreocessWaveHeight(double pressure, int trace) {
    if (waveInitPending) {
        if (!RateKnown()) return;
        waveInitPending = 0;
        for (int j = 0; j < 4; ++j) {
            const double n = AveragingSamples(j);
            waveSamples[j] = n;
            waveCountdown[j] = n;
            waveAlpha[j] = (4 * n - 1) / (4 * n);
            waveBeta[j] = 1 / (4 * n);
            waveMean[j] = 0.0;
        }
        return;
    }
    const double h = DepthOf(pressure);
    if (waveCountdown[trace] > 0) {
        waveCountdown[trace] -= 1;
        waveMean[trace] += h;
        if (waveCountdown[trace] > 0) {
            ShowIndicator(PANEL_WAVEAVERAGING, 1);
            return;
        }
        // End of the averaging: the wavelength for this period's mean depth.
        waveMean[trace] = waveMean[trace] / waveSamples[trace];
        const double depth = waveMean[trace] + sensorHeight[trace];
        const double length = WaveLengthFor(wavePeriod[trace], depth);
        SetCtrlVal(mainPanel, kWaveLengthDisplays[trace], length);
        waveNumber[trace] = 2.0 * Pi() / length;
        ShowIndicator(PANEL_WAVEAVERAGING, 0);
        return;
    }
    waveMean[trace] = waveAlpha[trace] * waveMean[trace] + waveBeta[trace] * h;
    const double depth = sensorHeight[trace] + waveMean[trace];
    const double gain = WaveAmplification(waveNumber[trace], sensorHeight[trace], depth);
    Output(trace, waveMean[trace] + (h - waveMean[trace]) * gain);
}

void ResetProcessCharting(int /*scope: every caller restarts both*/) {
    for (int i = 0; i < 4; ++i) traceStale[i] = 1;
    tideInitPending = 1;
    ShowIndicator(PANEL_TIDEAVERAGING, 0);
    waveInitPending = 1;
    for (int i = 0; i < 4; ++i) SetCtrlVal(mainPanel, kWaveLengthDisplays[i], 0.0);
    ShowIndicator(PANEL_WAVEAVERAGING, 0);
}
