/*
 * Writes a simulated instrument's flash-card data for a chosen span, second by second, straight to
 * a stream or to a chain of streams cut as the instrument cuts its files. When asked, it also
 * records the truth of each burst or continuous window. WriteSeaFile drives an Engine built from
 * the options and asks the sampling rules which seconds sample. It feeds the surface of each
 * sample into TruthSums, which closes a record when sampling stops or a window fills. TrueHm0Below
 * and TruePeakPeriod rebuild the surface from a Sea's components at a record's sea times, so they
 * match the file only for the Sea it was written with.
 */
#include "sim/sea_file.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

#include "sim/flash_card.h"
#include "sim/sample_lines.h"
#include "sim/sampling_rules.h"
#include "sim/state.h"

namespace sim {

namespace {

// Sums over one burst of the truth.
struct TruthSums {
    bool open = false;
    TrueBurst burst;
    double sum = 0.0, sumSquares = 0.0, depthSum = 0.0;

    // Hm0 is 4 times the standard deviation from E[x²] − mean², floored at 0 against rounding: two
    // samples of 0.3 and −0.3 give variance 0.09 and Hm0 1.2. Adding the sensor height makes depth
    // measured from the bed. It does nothing with no open record, so a second call is harmless.
    void close(std::vector<TrueBurst>& out, double sensorHeight) {
        if (!open || burst.samples == 0) return;
        const double n = double(burst.samples);
        const double mean = sum / n;
        burst.hm0 = 4.0 * std::sqrt(std::max(0.0, sumSquares / n - mean * mean));
        burst.depth = depthSum / n + sensorHeight;
        out.push_back(burst);
        open = false;
    }
};

// For a fixed sea, the period of the largest-amplitude component, the first on a tie; the default
// waves give 8 s. It returns 0 when no component has amplitude above 0.
double PeakPeriodOf(const SeaConfig& sea) {
    if (sea.randomSea) return sea.peakPeriod;
    double best = 0.0, period = 0.0;
    for (const WaveComponent& w : sea.waves)
        if (w.amplitude > best) best = w.amplitude, period = w.period;
    return period;
}

}  // namespace

bool WriteSeaFile(const SeaFileOptions& o, std::ostream& file, std::vector<TrueBurst>* truth,
                  std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    CivilTime start;
    if (!ParseIso(o.config.clockStart, start))
        return fail("bad clock start " + o.config.clockStart);
    // The negated comparison also rejects a NaN duration.
    if (!(o.durationSeconds > 0.0) || o.durationSeconds > 400.0 * 86400.0)
        return fail("the duration must be above 0 and at most 400 days");
    if (o.config.sea.randomSea && !(o.config.sea.peakPeriod > 0.0))
        return fail("the peak period must be above 0");

    // A copy, so the caller's options stay as given while the engine starts with preloadedFiles
    // set to 0.
    Config config = o.config;
    config.preloadedFiles = 0;
    Engine engine(config);
    State& s = engine.state();
    const int rate = s.sampleRate;
    const long long startSec = ToSeconds(start);
    // The duration is rounded up to whole seconds: 3600.2 s runs 3601 seconds.
    const long long endSec = startSec + (long long)std::ceil(o.durationSeconds);
    const double tp = PeakPeriodOf(s.sea.config());
    // The window in samples, at least 1: 1024 s at 4 Hz is 4096 samples.
    const long window = std::max(1L, long(std::lround(o.truthWindowSeconds * rate)));
    const bool bursts = InBurstMode(s);

    // The file being written, and how much of it is written.
    std::ostream* out = &file;
    int number = 1;
    size_t written = 0;
    long long openedDay = DaysFromCivil(start.year, start.month, start.day);
    std::string wire, lines;
    // `written` counts bytes already in the current file; `lines` holds bytes still buffered for
    // it.
    auto begin = [&](const CivilTime& opened) {
        const std::string header = FileHeader(s, opened);
        *out << header;
        written = header.size();
    };
    // The instrument's rules for a new file, before the sample at `civil`.
    auto cutBefore = [&](const CivilTime& civil, size_t periodBytes, bool firstOfSecond) -> bool {
        if (!o.nextFile) return true;
        const long long day = DaysFromCivil(civil.year, civil.month, civil.day);
        const bool midnight =
            firstOfSecond && s.newFileDays > 0 && day >= openedDay + s.newFileDays;
        if (!midnight && written + lines.size() + periodBytes <= o.fileLimit) return true;
        *out << lines;
        lines.clear();
        out->flush();
        if (!*out) return false;
        out = o.nextFile(++number);
        if (!out) return false;
        openedDay = day;  // as the instrument: the days count from the file's opening
        begin(civil);
        return true;
    };
    begin(start);
    // These track whether the previous second sampled and its interval, so a time tag opens each
    // new interval or restart.
    bool sampling = false;
    long long interval = -1;
    TruthSums sums;
    for (long long sec = startSec; sec < endSec; ++sec) {
        // A gap in sampling ends the open truth record, so no record spans seconds that were not
        // sampled.
        if (!IsSampling(s, sec)) {
            if (truth) sums.close(*truth, s.sea.config().sensorHeight);
            sampling = false;
            continue;
        }
        const long long iv = IntervalOf(s, sec);
        // As the instrument: the date and time open every burst interval and
        // every restart of sampling.
        const bool tag = s.timeTag && (!sampling || iv != interval);
        sampling = true;
        interval = iv;
        const CivilTime civil = FromSeconds(sec);
        for (int j = 0; j < rate; ++j) {
            // Sea time of period j within the second: at 4 Hz, j = 3 is 0.75 s past the second.
            const double seaT = double(sec - startSec) + double(j) / rate;
            if (!o.nextFile) {
                AppendSamplePeriod(s, rate, seaT, tag && j == 0 ? &civil : nullptr, wire, lines);
            } else {
                // The period's lines first, to know whether they still fit.
                std::string period;
                AppendSamplePeriod(s, rate, seaT, tag && j == 0 ? &civil : nullptr, wire, period);
                if (!cutBefore(civil, period.size(), j == 0))
                    return fail("cannot write the next file");
                lines += period;
            }
            wire.clear();
            if (!truth) continue;
            // In continuous mode a record closes each time it holds a full window. In burst mode
            // only a gap in sampling closes it.
            if (sums.open && !bursts && sums.burst.samples >= window)
                sums.close(*truth, s.sea.config().sensorHeight);
            if (!sums.open) {
                sums = TruthSums{};
                sums.open = true;
                sums.burst.start = sec;
                sums.burst.seaStart = seaT;
                sums.burst.rate = rate;
                sums.burst.tp = tp;
            }
            // The tide is taken out, so Hm0 measures the waves alone.
            const double waves = s.sea.eta(seaT) - s.sea.tide(seaT);
            ++sums.burst.samples;
            sums.sum += waves;
            sums.sumSquares += waves * waves;
            sums.depthSum += s.sea.depthOverSensor(seaT);
        }
        // Past 1 MiB the buffer is written out to bound memory. It is also counted in `written` so
        // cutBefore still sees the file's size.
        if (lines.size() > (1u << 20)) {
            written += lines.size();
            *out << lines;
            lines.clear();
        }
    }
    *out << lines;
    if (out != &file) out->flush();
    if (truth) sums.close(*truth, s.sea.config().sensorHeight);
    file.flush();
    if (!file) return fail("cannot write the file");
    return true;
}

// One CR LF row per record, after a header row.
void WriteTruthCsv(const std::vector<TrueBurst>& truth, std::ostream& out) {
    out << "start,samples,rate,hm0_m,tp_s,depth_m\r\n";
    char buf[160];
    for (const TrueBurst& b : truth) {
        std::snprintf(buf, sizeof buf, "%s,%ld,%d,%.5f,%.4f,%.5f\r\n",
                      FormatIso(FromSeconds(b.start)).c_str(), b.samples, b.rate, b.hm0, b.tp,
                      b.depth);
        out << buf;
    }
}

// Only components at or below maxFrequency count: 0.25 Hz keeps omega ≤ π/2, periods of 4 s and
// longer. An empty burst gives 0 rather than dividing by zero.
double TrueHm0Below(const Sea& sea, const TrueBurst& b, double maxFrequency) {
    double sum = 0.0, sumSquares = 0.0;
    for (long i = 0; i < b.samples; ++i) {
        const double t = b.seaStart + double(i) / b.rate;
        double e = 0.0;
        for (const Sea::Component& c : sea.components())
            if (c.omega <= 2.0 * std::numbers::pi * maxFrequency)
                e += c.amplitude * std::cos(c.omega * t + c.phase);
        sum += e;
        sumSquares += e * e;
    }
    const double n = double(std::max(1L, b.samples));
    return 4.0 * std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
}

double TruePeakPeriod(const Sea& sea, const TrueBurst& b, const PeakReading& how) {
    const long n = b.samples;
    // 0 for fewer than 4 samples, no rate, or a band width that is not above 0 (NaN included).
    if (n < 4 || b.rate <= 0 || !(how.bandHz > 0.0)) return 0.0;
    std::vector<double> eta(size_t(n), 0.0);
    double mean = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = b.seaStart + double(i) / b.rate;
        for (const Sea::Component& c : sea.components())
            eta[size_t(i)] += c.amplitude * std::cos(c.omega * t + c.phase);
        mean += eta[size_t(i)];
    }
    mean /= double(n);
    double power = 0.0;
    // The taper ramp in samples, at least 1: 4096 samples at share 0.02 ramp over 81.9. The sum of
    // w² normalises the periodogram for the power the taper removes.
    const double edge = std::max(1.0, how.taperShare * double(n - 1));
    for (long i = 0; i < n; ++i) {
        const double fromEnd = std::min(double(i), double(n - 1 - i));
        const double w =
            fromEnd >= edge ? 1.0 : 0.5 * (1.0 - std::cos(std::numbers::pi * fromEnd / edge));
        eta[size_t(i)] = (eta[size_t(i)] - mean) * w;
        power += w * w;
    }
    // The periodogram up to one band past the highest one read, by a plain
    // discrete Fourier sum (a burst and a few hundred frequencies).
    const double df = double(b.rate) / double(n);
    // With maxHz 1 and bands of 0.01 Hz this makes 102 bands. The extras give the highest read
    // band a neighbour above.
    const size_t bands = size_t(std::ceil(how.maxHz / how.bandHz)) + 2;
    std::vector<double> sums(bands, 0.0);
    std::vector<int> counts(bands, 0);
    // k starts at 1, skipping the mean, and stays below Nyquist. Since the band index grows with
    // k, the loop stops at the first bin past the last band. Each bin is a full sum over the
    // samples by a rotating phasor.
    for (long k = 1; 2 * k < n; ++k) {
        const size_t j = size_t(double(k) * df / how.bandHz);
        if (j >= bands) break;
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi * double(k) / n);
        std::complex<double> turn = 1.0, sum = 0.0;
        for (long i = 0; i < n; ++i, turn *= step) sum += eta[size_t(i)] * turn;
        // A one-sided density: 2|X|² over rate times the taper's power.
        sums[j] += 2.0 * std::norm(sum) / (b.rate * power);
        ++counts[j];
    }
    std::vector<double> band(bands, 0.0), smooth(bands, 0.0);
    for (size_t j = 0; j < bands; ++j) band[j] = counts[j] ? sums[j] / counts[j] : 0.0;
    // A neighbour counts only if it holds bins, and the weights are renormalised: neighbours 1 and
    // 3 around 2 give (4+1+3)/4 = 2.
    for (size_t j = 0; j < bands; ++j) {
        double sum = 2.0 * band[j], weight = 2.0;
        if (j > 0 && counts[j - 1]) sum += band[j - 1], weight += 1.0;
        if (j + 1 < bands && counts[j + 1]) sum += band[j + 1], weight += 1.0;
        smooth[j] = sum / weight;
    }
    size_t peak = bands;
    // The first and last bands are skipped so the parabola always has both neighbours. On a tie
    // the lower frequency wins.
    for (size_t j = 1; j + 1 < bands; ++j) {
        const double centre = (double(j) + 0.5) * how.bandHz;
        if (!counts[j] || centre < how.minHz || centre >= how.maxHz) continue;
        if (peak == bands || smooth[j] > smooth[peak]) peak = j;
    }
    if (peak == bands || !(smooth[peak] > 0.0)) return 0.0;
    double centre = (double(peak) + 0.5) * how.bandHz;
    const double a = smooth[peak - 1], top = smooth[peak], c = smooth[peak + 1];
    const double curve = a - 2.0 * top + c;
    // The vertex of the parabola through the three bands, used only where it curves down and
    // clamped to half a band. For a=1, top=3, c=2, the curve is −3 and the centre moves up 1/6 of
    // a band.
    if (curve < 0.0) centre += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) * how.bandHz;
    return 1.0 / centre;
}

}  // namespace sim
