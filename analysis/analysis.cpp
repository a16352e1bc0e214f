#include "analysis/analysis.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis/barometer.h"
#include "analysis/burst_analysis.h"
#include "analysis/file_input.h"
#include "analysis/file_reader.h"
#include "analysis/series_builder.h"

#ifndef KELVARA_VERSION
#define KELVARA_VERSION "unknown"
#endif

namespace analysis {

const char* Version() { return KELVARA_VERSION; }

const std::vector<std::string>& FlagNames() {
    static const std::vector<std::string> names = {
        "short",    "gap",        "clipped",       "bad_values",          "no_barometer",
        "no_waves", "tail_heavy", "mostly_filled", "sensor_above_surface"};
    return names;
}

namespace {

// Settings a window may hand over unchecked, brought within sense, with a
// word for each one changed.
Settings Checked(Settings s, std::vector<std::string>& messages) {
    auto fix = [&](bool bad, double& value, double fallback, const char* what) {
        if (!bad) return;
        messages.push_back(std::string(what) + " cannot be " + std::to_string(value) + "; " +
                           std::to_string(fallback) + " is used");
        value = fallback;
    };
    const Settings d;
    fix(!(s.windowSeconds >= 16.0 && s.windowSeconds <= 86400.0), s.windowSeconds, d.windowSeconds,
        "the analysis window (s)");
    fix(!(s.minWaveSeconds >= 0.0 && s.minWaveSeconds <= 86400.0), s.minWaveSeconds,
        d.minWaveSeconds, "the shortest burst for waves (s)");
    fix(!(s.minResponse >= 0.01 && s.minResponse <= 1.0), s.minResponse, d.minResponse,
        "the smallest pressure response K");
    fix(!(s.lowCutHz >= 0.0 && s.lowCutHz < 1.0), s.lowCutHz, d.lowCutHz, "the low cut (Hz)");
    fix(!(s.taperShare >= 0.0 && s.taperShare <= 0.5), s.taperShare, d.taperShare,
        "the taper share");
    fix(!(s.bandWidthHz >= 0.001 && s.bandWidthHz <= 1.0), s.bandWidthHz, d.bandWidthHz,
        "the band width (Hz)");
    fix(!(s.maxSpectrumHz >= s.bandWidthHz && s.maxSpectrumHz <= 16.0), s.maxSpectrumHz,
        d.maxSpectrumHz, "the spectrum's top (Hz)");
    fix(!(s.atmosphereBar >= 0.5 && s.atmosphereBar <= 1.5), s.atmosphereBar, d.atmosphereBar,
        "the atmosphere (bar)");
    fix(!std::isfinite(s.clockAheadOfUtcSeconds), s.clockAheadOfUtcSeconds, 0.0,
        "the clock's offset (s)");
    fix(!(s.maxFilledPct >= 0.0 && s.maxFilledPct <= 100.0), s.maxFilledPct, d.maxFilledPct,
        "the most filled in (%)");
    // A position is both numbers on the globe, or none.
    if (std::isnan(s.latitude) != std::isnan(s.longitude) || std::fabs(s.latitude) > 90.0 ||
        s.longitude < -180.0 || s.longitude > 360.0) {
        messages.push_back("the position " + std::to_string(s.latitude) + " N " +
                           std::to_string(s.longitude) +
                           " E is not one on the globe; the files say none was given");
        s.latitude = s.longitude = NAN;
    }
    for (Sensor& sensor : s.sensors)
        fix(!(sensor.heightAboveBed >= 0.0 && sensor.heightAboveBed < 11000.0),
            sensor.heightAboveBed, 0.0, "a sensor's height above the bed (m)");
    return s;
}

}  // namespace

struct Analyzer::State : FileEvents {
    explicit State(const Settings& unchecked)
        : settings(Checked(unchecked, messages)), reader(*this), analyser(settings) {
        const Settings& s = settings;
        for (const Sensor& sensor : s.sensors) {
            sensors.push_back(SensorResult{sensor, {}});
            builders.emplace_back(
                [this, index = builders.size()](PendingBurst& b) { closed(index, b); });
        }
        values.assign(s.sensors.size(), 0.0);
        seen.assign(s.sensors.size(), 0);
        if (!s.barometerCsv.empty()) {
            std::string error;
            if (!barometer.load(s.barometerCsv, &error)) {
                messages.push_back(error + "; the constant atmosphere is used instead");
            } else if (!error.empty()) {
                messages.push_back(error);
            }
        }
    }

    // ---- file events -------------------------------------------------------
    void period(int rate) override {
        flush();
        if (rate <= 0) {
            ++badRates;
            open = false;  // values until the next good sample-period line have no time
            breakNext = true;
            return;
        }
        if (rate != currentRate) breakNext = true;
        if (!clockKnown) startClock();
        time = nextTime;
        firstOfFile = fileStarts;
        if (fileStarts) followOn();
        currentRate = rate;
        nextTime = time + 1.0 / rate;
        open = true;
    }

    void tag(long long seconds) override {
        ++tags;
        if (!open) return;
        const double tagged = double(seconds) - settings.clockAheadOfUtcSeconds;
        // A tag that disagrees with the count of sample periods since the
        // last one means sampling stopped in between (or the clock was set).
        // In a file's first period the tag, not the header, is checked.
        if (firstOfFile) breakNext = breakBeforeFile || std::fabs(tagged - countedTime) > 0.5;
        else if (std::fabs(tagged - time) > 0.5) breakNext = true;
        firstOfFile = false;
        headerTimed = false;
        time = tagged;
        nextTime = time + 1.0 / currentRate;
    }

    void pressure(int device, double bar, bool readable) override {
        ++pressureLines;
        if (!open) return;
        for (size_t i = 0; i < sensors.size(); ++i) {
            if (sensors[i].sensor.device != device || seen[i]) continue;
            // Deeper than any sea, or no number: the value is left out.
            const bool sane = readable && std::isfinite(bar) && bar > -2.0 && bar < 2000.0;
            seen[i] = sane ? 1 : 2;
            values[i] = bar;
        }
    }

    // ---- series ------------------------------------------------------------
    // The first period of a file after the first: the count of periods runs
    // on across the boundary when the new file's header time agrees with it.
    // The instrument opens the next file at the first sample after midnight,
    // or at a sample of a full file, and writes that sample's whole second
    // as the file's time: the count then falls in [header, header + 1).
    void followOn() {
        fileStarts = false;
        breakBeforeFile = breakNext;
        countedTime = time;
        long long seconds = 0;
        const std::string& stamp = reader.header().dateTime;
        if (stamp.empty() || !ParseIsoSeconds(stamp, seconds))
            return;  // nothing to check it against
        const double opened = double(seconds) - settings.clockAheadOfUtcSeconds;
        if (time > opened - 0.5 && time < opened + 1.5) return;
        breakNext = true;  // sampling stopped between the files, or they are not in order
        time = opened;
        headerTimed = true;
    }

    void startClock() {
        fileStarts = false;
        clockKnown = true;
        long long seconds = 0;
        const std::string& stamp = reader.header().dateTime;
        if (!stamp.empty() && ParseIsoSeconds(stamp, seconds)) {
            nextTime = double(seconds) - settings.clockAheadOfUtcSeconds;
        } else {
            nextTime = 0.0;
            headerlessTime = true;
        }
    }

    void flush() {
        if (!open) return;
        open = false;
        FileSpan& span = spans.back();
        if (repeating) {
            if (time < repeatedUntil + 0.5 / currentRate) {
                // Analysed already from an earlier file: left out whole.
                if (span.repeated++ == 0) span.repeatedFirst = time;
                span.repeatedLast = time;
                std::fill(seen.begin(), seen.end(), 0);
                skipped = true;
                return;
            }
            repeating = false;
        }
        if (skipped) resume();
        for (size_t i = 0; i < builders.size(); ++i) {
            builders[i].sample(time, currentRate, breakNext, values[i], seen[i]);
            seen[i] = 0;
        }
        breakNext = false;
        if (span.periods++ == 0) span.first = time;
        span.last = time;
        lastTime = time;
        lastRate = currentRate;
        analysedAny = true;
    }

    // The first period kept after periods left out: it follows the last one
    // analysed, or a burst ends. A file dated by its header alone counts
    // from its header's whole second, up to 1 s before the true time, and
    // takes up the true time where it follows on.
    void resume() {
        skipped = false;
        const double expected = lastTime + 1.0 / lastRate;
        const double early = headerTimed ? 1.5 : 0.5;
        const bool follows =
            currentRate == lastRate && time > expected - early && time < expected + 0.5;
        breakNext = !follows;
        if (follows && headerTimed) {
            time = expected;
            nextTime = time + 1.0 / currentRate;
            headerTimed = false;
        }
    }

    void nextFile() {
        reader.finish();  // a last line without its LF
        flush();
        if (spans.size() == 1) firstHeader = reader.header();  // the record's identity
        reader.nextFile();
        spans.emplace_back();
        // The count runs on from the last period analysed, not from periods
        // of a repeated file that were left out.
        if (skipped) nextTime = lastTime + 1.0 / lastRate;
        headerTimed = false;
        fileStarts = clockKnown;
        repeating = analysedAny;
        repeatedUntil = lastTime;
    }

    long expectedSamples(int rate) const {
        const FileHeader& h = reader.header();
        if (h.burstLengthMin > 0 && h.burstIntervalMin > h.burstLengthMin)
            return long(h.burstLengthMin) * 60 * rate;
        return std::max(1L, long(std::lround(settings.windowSeconds * rate)));
    }

    void closed(size_t index, PendingBurst& pending) {
        if (pending.valid == 0) return;  // no pressure of this sensor at all
        BurstResult b;
        b.startTime = pending.start;
        b.rate = pending.rate;
        b.expectedSamples = pending.expected;
        b.missingSamples = pending.missing;
        b.flags = pending.flags;
        double atmosphere = 0.0;
        if (!barometer.empty()) {
            bool covered = false;
            atmosphere = barometer.at(
                pending.start + 0.5 * double(pending.values.size()) / pending.rate, covered);
            if (!covered) b.flags |= kFlagNoBarometer;
        } else if (settings.absolutePressure) {
            atmosphere = settings.atmosphereBar;
        }
        const bool keepSurface = long(sensors[index].bursts.size()) == settings.surfaceBurst;
        analyser.analyse(pending.values, atmosphere, sensors[index].sensor.heightAboveBed, b,
                         keepSurface);
        sensors[index].bursts.push_back(std::move(b));
    }

    Result finish() {
        flush();
        reader.finish();
        flush();
        for (SeriesBuilder& b : builders) b.end();
        Result r;
        r.settings = settings;
        r.header = spans.size() > 1 ? firstHeader : reader.header();
        r.bandCentres = analyser.bandCentres();
        r.bytes = bytes;
        r.lines = reader.lines();
        r.messages = std::move(messages);
        for (size_t i = 0; i < sensors.size(); ++i) {
            SensorResult& s = sensors[i];
            double sum = 0.0;
            long withDepth = 0;
            for (const BurstResult& b : s.bursts)
                if (b.hasDepth) sum += b.depth, ++withDepth;
            const double mean = withDepth ? sum / double(withDepth) : 0.0;
            long flagged = 0;
            for (BurstResult& b : s.bursts) {
                b.tide = b.depth - mean;
                if (b.flags & ~unsigned(kFlagNoBarometer)) ++flagged;
            }
            const std::string who = "device " + std::to_string(s.sensor.device);
            if (s.bursts.empty())
                r.messages.push_back("no pressure lines of " + who + " in the file");
            if (builders[i].badValues())
                r.messages.push_back(std::to_string(builders[i].badValues()) +
                                     " pressure values of " + who +
                                     " were unreadable or impossible and were left out");
            if (flagged)
                r.messages.push_back(std::to_string(flagged) + " of " +
                                     std::to_string(s.bursts.size()) + " bursts of " + who +
                                     " are flagged");
            if (!s.bursts.empty() && (s.bursts.back().flags & kFlagShort))
                r.messages.push_back("the file ends in the middle of a burst of " + who +
                                     " (it may have been cut short)");
        }
        if (pressureLines == 0) r.messages.push_back("the file holds no pressure lines");
        if (headerlessTime && tags == 0)
            r.messages.push_back("the file holds no date and time: times count from 1970-01-01");
        if (badRates)
            r.messages.push_back(std::to_string(badRates) +
                                 " sample-period lines with an impossible rate were skipped");
        if (reader.overlongLines())
            r.messages.push_back(std::to_string(reader.overlongLines()) +
                                 " overlong lines were skipped");
        if (reader.badTags())
            r.messages.push_back(std::to_string(reader.badTags()) +
                                 " unreadable date or time lines were skipped");
        r.sensors = std::move(sensors);
        return r;
    }

    std::vector<std::string> messages;
    Settings settings;
    FileReader reader;
    BurstAnalyser analyser;
    Barometer barometer;
    std::vector<SensorResult> sensors;
    std::vector<SeriesBuilder> builders;
    std::vector<double> values;
    std::vector<char> seen;  // per sensor in this period: 0 none, 1 a value, 2 a bad value

    bool open = false, breakNext = true, clockKnown = false, headerlessTime = false;
    int currentRate = 0;
    double time = 0.0, nextTime = 0.0;
    // The record's files: one span each; after the first, the header's time
    // is checked once (fileStarts) and periods up to the last one analysed
    // (repeatedUntil) are left out while `repeating`.
    std::vector<FileSpan> spans = std::vector<FileSpan>(1);
    FileHeader firstHeader;
    bool fileStarts = false, firstOfFile = false, breakBeforeFile = false, repeating = false,
         analysedAny = false;
    bool skipped = false;      // periods were left out since the last one analysed
    bool headerTimed = false;  // the periods count from a file's header, no tag yet
    double repeatedUntil = 0.0, lastTime = 0.0, countedTime = 0.0;
    int lastRate = 1;
    long long tags = 0, pressureLines = 0, badRates = 0, bytes = 0;
};

Analyzer::Analyzer(const Settings& settings) : state_(std::make_unique<State>(settings)) {
    for (SeriesBuilder& b : state_->builders)
        b.setExpected([s = state_.get()](int rate) { return s->expectedSamples(rate); });
}

Analyzer::~Analyzer() = default;

void Analyzer::feed(const char* data, size_t size) {
    state_->bytes += (long long)size;
    state_->reader.feed(data, size);
}

Result Analyzer::finish() { return state_->finish(); }

size_t Analyzer::burstsDone() const {
    return state_->sensors.empty() ? 0 : state_->sensors.front().bursts.size();
}

void Analyzer::nextFile() { state_->nextFile(); }

const std::vector<FileSpan>& Analyzer::fileSpans() const { return state_->spans; }

Result AnalyzeFile(const std::string& path, const Settings& settings, const Progress& progress,
                   const std::atomic<bool>* cancel) {
    Analyzer analyzer(settings);
    InputCalls calls;
    calls.chunk = [&](const char* data, size_t size) { analyzer.feed(data, size); };
    calls.stop = [cancel] { return cancel && cancel->load(); };
    calls.progress = progress;
    const InputOutcome input = ReadInput(path, calls);
    Result r = analyzer.finish();
    if (input.end == InputEnd::Unreadable && input.bytes == 0) {
        // Nothing read: no bursts, only the reason.
        Result none;
        none.settings = r.settings;
        none.messages.push_back(input.message);
        for (const Sensor& s : settings.sensors) none.sensors.push_back(SensorResult{s, {}});
        return none;
    }
    if (input.end == InputEnd::Stopped) {
        r.cancelled = true;
        r.messages.push_back("the analysis was cancelled; the results cover the file read so far");
    }
    if (input.end == InputEnd::Unreadable)
        r.messages.push_back(input.message + "; the results cover the file read so far");
    return r;
}

}  // namespace analysis
