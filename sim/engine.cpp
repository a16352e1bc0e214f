// The engine: command framing, replies and their faults, the sampling
// schedule that feeds the stream and the flash card, and the upload transfer.
#include "sim/engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "sim/commands.h"
#include "sim/flash_card.h"
#include "sim/sample_lines.h"
#include "sim/sampling_rules.h"
#include "sim/state.h"
#include "sim/upload_block.h"
#include "sim/wire_queue.h"

namespace sim {

namespace {

// A time beyond any engine time, used as "no event": std::min against it always keeps the other
// candidate, so an unset stall or an open-ended hang-up never wins.
constexpr double kNever = 1e300;
// Up to 64 characters are collected; the 65th switches to discarding until the next CR or LF.
constexpr size_t kLongestCommand = 64;  // a longer line is noise and is dropped
constexpr const char* kErrorLine = "E,BUSY\r";
// Goes out through send directly, so the drop and error faults never touch it and it does not
// advance the reply count.
constexpr const char* kUnknownLine = "E,UNKNOWN\r";

}  // namespace

// Example: range code 10 gives "KV-4200-WT-05-10-SS"; the code starts at index 14 whatever its
// digit count.
std::string PartNumberForRange(int rangeCode) {
    // Model, housing, option block, then the range code at the fifteenth
    // character, then the material.
    return "KV-4200-WT-05-" + std::to_string(rangeCode) + "-SS";
}

// Every public Engine call that changes or reads output first runs advance, so sample periods and
// stall ends are handled in time order before new input is framed or bytes are taken.
struct Engine::Impl {
    State state;
    WireQueue wire;
    // Seeded from the configured seed and used only for the noise fault's bytes.
    std::mt19937 noise;

    // Command framing.
    std::string inbox;
    // Set when a line overran kLongestCommand; characters are then dropped, and the next CR or LF
    // ends the discard without handling anything.
    bool discarding = false;
    // Counted before the drop and error checks, so drop=N and error=N count the same sequence of
    // replies.
    unsigned long long replies = 0;

    // Sampling schedule: sample j falls at engine time baseNow + j / rate and
    // on the instrument's second baseSec + j / rate.
    int rate = 0;
    int plannedRate = 0;  // the state's rate the plan was made for
    // baseSec and baseNow copy the state's clock base at planning time; reschedule compares them
    // with the state to notice a clock set.
    long long baseSec = 0;
    double baseNow = 0.0;
    // Index of the next slot to handle, counted from baseNow.
    long long next = 0;
    bool sampling = false;           // the previous sample period was sampled
    bool streamed = false;           // ... and went out on the line
    long long interval = LLONG_MIN;  // the burst interval of that period
    // Scratch buffers refilled each period: the line output and the bytes appended to the active
    // file.
    std::string wireLines, flashLines;

    // Upload transfer.
    struct Upload {
        // A copy taken when the upload starts, so lines sampled afterwards never enter the
        // transfer.
        std::string data;
        // 0-based index of the block awaiting acknowledgement; the fault settings number blocks
        // from 1.
        size_t block = 0;
        std::vector<int> sendings;  // per block
        // Limits each upload to one stall; endUpload resets it with the rest.
        bool stallDone = false;
        bool stalled = false;  // the current block is held back
        double stallUntil = 0.0;
    } upload;

    // Hang-up.
    bool hungUp = false;
    double hangupUntil = kNever;

    // Copies the power-up settings into the state, ties the instrument clock to clockStart (or a
    // fixed fallback if it does not parse), plans the preloaded files and opens the active file.
    explicit Impl(const Config& c) : wire(c.paced), noise(c.seed ^ 0x5eedu) {
        State& s = state;
        s.partNumber = c.partNumber.empty() ? PartNumberForRange(c.pressureRange) : c.partNumber;
        s.firmware = c.firmware;
        s.serial = c.serial;
        s.sampleRate = c.sampleRate;
        s.burstLength = c.burstLength;
        s.burstInterval = c.burstInterval;
        s.newFileDays = c.newFileDays;
        s.timeTag = c.timeTag;
        s.pressureSensor = c.pressureSensor;
        s.tempChannel = c.tempChannel;
        s.waterTemp = c.waterTemp;
        s.externalSensors = c.externalSensors;
        s.tempChannelFitted = c.tempChannelFitted;
        s.waterTempFitted = c.waterTempFitted;
        s.shorePortFitted = c.shorePortFitted;
        s.delayedStart = c.delayedStart;
        ParseIso(c.startTime, s.startTime);
        s.bluetoothPower = c.bluetoothPower;
        s.outputLocal = c.outputLocal;
        s.outputBluetooth = c.outputBluetooth;
        s.outputShore = c.outputShore;
        s.batteryStart = c.batteryVolts;
        s.batteryDropPerHour = c.batteryDropPerHour;
        // The sea takes the engine-wide seed, overriding any seed in the configured SeaConfig.
        SeaConfig sea = c.sea;
        sea.seed = c.seed;
        s.sea.configure(sea);
        CivilTime clock;
        if (!ParseIso(c.clockStart, clock)) ParseIso("2026-03-05T07:04:09", clock);
        s.clockBaseSec = ToSeconds(clock);
        // A negative count is treated as zero, which makes the active file number 1.
        PreloadFiles(s, std::max(0, c.preloadedFiles), clock);
        // Must come after the settings copies, because the header is written from them.
        OpenActiveFile(s, clock);
    }

    // ---- time ---------------------------------------------------------------
    void anchor(double now) {
        // Only the first call anchors: that engine time becomes the instant the instrument clock
        // reads its start value.
        if (state.anchored) return;
        state.anchored = true;
        state.anchorNow = now;
        state.clockBaseNow = now;
    }

    // Re-plans the samples when the rate or the clock has changed.
    void reschedule(double now) {
        const State& s = state;
        // The zeroed plan differs from the anchored state, so the first call plans; later calls
        // plan again only after a rate or clock change.
        if (plannedRate == s.sampleRate && baseSec == s.clockBaseSec && baseNow == s.clockBaseNow)
            return;
        const bool clockSet = baseSec != s.clockBaseSec || baseNow != s.clockBaseNow;
        plannedRate = s.sampleRate;
        // Rates outside 1..1000 are planned at the nearest bound, while plannedRate keeps the raw
        // value so the check above does not re-plan on every call.
        rate = std::clamp(s.sampleRate, 1, 1000);
        baseSec = s.clockBaseSec;
        baseNow = s.clockBaseNow;
        // After a clock set the first sample falls on the set second itself;
        // after a rate change, on the first slot after now.
        const double slots = (now - baseNow) * rate;
        next = clockSet ? static_cast<long long>(std::ceil(slots - 1e-9))
                        : static_cast<long long>(std::floor(slots + 1e-9)) + 1;
        // A time before baseNow would give a negative slot; planning never starts before the base.
        if (next < 0) next = 0;
        sampling = false;  // a restarted stream begins with a time tag
    }

    double slotTime(long long j) const { return baseNow + double(j) / rate; }
    // Integer division: at rate 4 slots 0 to 3 share baseSec and slot 5 falls on baseSec + 1.
    long long slotSecond(long long j) const { return baseSec + j / rate; }

    // The first slot at or after `j` that is sampled.
    long long firstSampledSlot(long long j) const {
        const long long sec = slotSecond(j);
        if (IsSampling(state, sec)) return j;
        const long long start = NextSamplingSecond(state, sec);
        // A start this far off counts as never; the guard also keeps the multiplication below
        // within range, since rate is at most 1000.
        if (start > LLONG_MAX / 64 / 64) return LLONG_MAX / 2;
        // Example: baseSec 100, rate 4, sampling resuming at second 130 gives slot 120; the max
        // keeps the result past j so the caller always moves forward.
        return std::max(j + 1, (start - baseSec) * rate);
    }

    // Governs only the line; sampled periods are written to the card whether or not they stream.
    bool streaming() const {
        return state.anyOutput() && !state.uploading && !state.faults.silence && !hungUp;
    }

    // Each pass re-plans if needed, then handles the earlier of the next sample slot and the
    // stall's end, the stall winning a tie, until both lie after now; the hang-up is settled first
    // so a closing line empties the wire before anything new is queued.
    void advance(double now) {
        anchor(now);
        updateHangup(now);
        for (;;) {
            reschedule(now);
            const double sampleAt = slotTime(next);
            const double stallAt = upload.stalled ? upload.stallUntil : kNever;
            if (std::min(sampleAt, stallAt) > now) break;
            if (stallAt <= sampleAt) {
                upload.stalled = false;
                // False: the held block goes out now without a second stall check.
                sendBlock(stallAt, false);
            } else {
                samplePeriod(next);
            }
        }
    }

    // ---- sampling -------------------------------------------------------------
    void samplePeriod(long long j) {
        State& s = state;
        const long long sec = slotSecond(j);
        // An unsampled second ends the stream and jumps next straight to the first sampled slot,
        // so idle time is skipped in one step rather than slot by slot.
        if (!IsSampling(s, sec)) {
            sampling = false;
            streamed = false;
            next = firstSampledSlot(j);
            return;
        }
        const double t = slotTime(j);
        const long long iv = IntervalOf(s, sec);
        // A stream that begins (sampling starts, an output is switched on)
        // begins with the date and time, as does every burst interval.
        const bool streamingNow = streaming();
        // A tag is written when time tags are on and the previous period was unsampled, the burst
        // interval changed, or the line has just started carrying the stream.
        const bool tagNow =
            s.timeTag && (!sampling || iv != interval || (streamingNow && !streamed));
        sampling = true;
        streamed = streamingNow;
        interval = iv;

        // A new file every newFileDays days, at midnight.
        const long long day = (sec - ((sec % 86400) + 86400) % 86400) / 86400;
        // Example: newFileDays 2 and a file opened on day 100 are closed by the first period of
        // day 102.
        if (s.newFileDays > 0 && day >= s.flash.activeOpenedDay + s.newFileDays)
            StartNextFile(s, FromSeconds(sec));

        CivilTime civil;
        if (tagNow) civil = FromSeconds(sec);
        wireLines.clear();
        flashLines.clear();
        const double seaT = s.seaTime(t);
        const double p =
            AppendSamplePeriod(s, rate, seaT, tagNow ? &civil : nullptr, wireLines, flashLines);
        // A period that would overrun the file limit goes wholly into a fresh file, so its lines
        // are never split across two files.
        if (s.flash.active.size() + flashLines.size() > s.flash.fileLimit)
            StartNextFile(s, FromSeconds(sec));
        s.flash.active += flashLines;

        s.lastSample.time = t;
        s.lastSample.seaTime = seaT;
        s.lastSample.eta = s.sea.eta(seaT);
        s.lastSample.depth = s.sea.config().depth + s.lastSample.eta;
        s.lastSample.pressure = p;
        // Counts every sampled period, streamed or not, so noise=N and longline=N count periods.
        ++s.samplePeriods;

        if (streamingNow) {
            const Faults& f = s.faults;
            // The noise goes out as its own push, ahead of the period's lines.
            if (f.noiseEvery > 0 && s.samplePeriods % f.noiseEvery == 0) send(noiseBytes(), t);
            // Added only to the line output, never to the card.
            if (f.longLineEvery > 0 && s.samplePeriods % f.longLineEvery == 0)
                wireLines += "D1,C1,+1.00234000000000000000000000000000\r";
            send(wireLines, t);
        }
        next = j + 1;
    }

    std::string noiseBytes() {
        std::uniform_int_distribution<int> length(2, 8), byte(1, 255);
        // 2 to 8 bytes, each from 1 to 255; a carriage return is swapped for '#', so the noise
        // never contains a CR.
        std::string out(length(noise), '\0');
        for (char& c : out) {
            int b = byte(noise);
            if (b == '\r') b = '#';
            c = static_cast<char>(b);
        }
        return out;
    }

    // ---- output ---------------------------------------------------------------
    void send(const std::string& bytes, double t) {
        // Silence and hang-up swallow everything, upload blocks and error lines included;
        // bytesQueued and wireIdleAt count only bytes actually queued.
        if (state.faults.silence || hungUp || bytes.empty()) return;
        state.bytesQueued += bytes.size();
        wire.push(bytes, t);
        state.wireIdleAt = wire.idleAt();
    }

    void reply(const std::string& line, double t) {
        // An empty answer sends nothing and is not counted.
        if (line.empty()) return;
        ++replies;
        const Faults& f = state.faults;
        // Drop is checked first: with drop=2 and error=3, reply 6 is dropped rather than replaced.
        if (f.dropEvery > 0 && replies % f.dropEvery == 0) return;
        if (f.errorEvery > 0 && replies % f.errorEvery == 0) {
            send(kErrorLine, t);
            return;
        }
        send(line + "\r", t);
    }

    // ---- hang-up ----------------------------------------------------------------
    void updateHangup(double now) {
        Faults& f = state.faults;
        // When the line closes, queued bytes, a partial command and any upload are thrown away;
        // hangupSeconds 0 leaves hangupUntil at kNever, so the line stays closed until the fault
        // is cleared.
        if (f.hangup && !hungUp) {
            hungUp = true;
            hangupUntil = f.hangupSeconds > 0.0 ? now + f.hangupSeconds : kNever;
            wire.clear();
            inbox.clear();
            endUpload();
        } else if (hungUp && (!f.hangup || now >= hangupUntil)) {
            hungUp = false;
            f.hangup = false;
            hangupUntil = kNever;
        }
        state.lineClosed = hungUp;
    }

    // ---- commands ---------------------------------------------------------------
    void receive(const std::string& bytes, double now) {
        advance(now);
        if (hungUp) return;  // nobody listens on a closed line
        for (char c : bytes) {
            // Either CR or LF ends a command, so CR LF yields one command followed by an empty
            // line, which does nothing.
            if (c == '\r' || c == '\n') {
                if (!discarding && !inbox.empty()) handle(inbox, now);
                inbox.clear();
                discarding = false;
            } else if (inbox.size() >= kLongestCommand) {
                discarding = true;
                inbox.clear();
            } else if (!discarding) {
                inbox += c;
            }
        }
    }

    void handle(const std::string& line, double now) {
        // The command is the first two characters and anything after must start with a comma:
        // "OF,2,5" gives "OF" with argument "2,5", while "OFX" is unknown.
        const std::string command = line.substr(0, 2);
        std::string argument;
        if (line.size() > 2) {
            if (line[2] != ',') {
                send(kUnknownLine, now);
                return;
            }
            argument = line.substr(3);
        }
        // "of" with any argument and "OF" with a one-character argument acknowledge a block; every
        // other "OF" line is an upload request.
        if (command == "of" || (command == "OF" && argument.size() == 1)) {
            acknowledge(argument, now);
            return;
        }
        if (command == "OF") {
            startUpload(argument, now);
            return;
        }
        if (command == "OI") {
            int number = 0;
            const std::string* file =
                ParseWireInt(argument, number) ? FindFile(state, number) : nullptr;
            // An unknown file or an unparsable number is answered with size 0.
            reply("$OI," + std::to_string(file ? file->size() : 0), now);
            return;
        }
        if (command == "WP") {
            // "WP,1" closes the active file and opens the next unless refuse is set; the reply
            // names the active file number either way.
            if (!state.faults.refuse && argument == "1") StartNextFile(state, state.clockAt(now));
            reply("$WP," + std::to_string(state.flash.activeNumber), now);
            return;
        }
        std::string answer;
        // Every remaining command goes to AnswerSetting, which reports whether it knew it.
        if (AnswerSetting(state, command, argument, now, answer)) reply(answer, now);
        else send(kUnknownLine, now);
    }

    // ---- upload -------------------------------------------------------------------
    size_t blockCount() const { return (upload.data.size() + kBlockSize - 1) / kBlockSize; }

    void startUpload(const std::string& argument, double now) {
        int number = 0;
        // Only "2,N" starts an upload: "2,5" uploads file 5.
        if (argument.size() < 3 || argument.compare(0, 2, "2,") != 0 ||
            !ParseWireInt(argument.substr(2), number)) {
            send(kUnknownLine, now);
            return;
        }
        // A new request abandons any upload in progress, whether it then succeeds or not.
        endUpload();
        const std::string* file = FindFile(state, number);
        if (!file || file->empty()) {
            send(kEndOfFile, now);  // nothing to send: the end at once
            return;
        }
        upload.data = *file;  // the active file is sent as it stands now
        upload.sendings.assign(blockCount(), 0);
        state.uploading = true;
        // The first block may itself stall when stall-block is 1.
        sendBlock(now, true);
    }

    void endUpload() {
        // Resetting the whole record also clears the stall, so each upload can stall once.
        state.uploading = false;
        upload = Upload{};
    }

    // Sends the current block (or holds it back for a stall).
    void sendBlock(double now, bool mayStall) {
        Upload& u = upload;
        const Faults& f = state.faults;
        const int number = static_cast<int>(u.block) + 1;
        // Only one stall per upload, and only for a call that allows it, so re-sends after the
        // stall go out at once.
        if (mayStall && f.stallSeconds > 0.0 && number == f.stallBlock && !u.stallDone) {
            u.stallDone = true;
            u.stalled = true;
            u.stallUntil = now + f.stallSeconds;
            return;
        }
        const size_t offset = u.block * kBlockSize;
        // The last block carries the remainder: 2.5 blocks' worth of data gives two full blocks
        // and one half block.
        const size_t count = std::min(kBlockSize, u.data.size() - offset);
        // badBlocks is 1-based and sendings 0-based; with badblock=2 and badblock-repeat=2, block
        // 2 goes out bad twice and good from its third sending.
        const bool corrupt = f.badBlocks.count(number) && u.sendings[u.block] < f.badBlockRepeat;
        ++u.sendings[u.block];
        send(MakeBlock(u.data.data() + offset, count, corrupt), now);
    }

    void acknowledge(const std::string& argument, double now) {
        if (!state.uploading) return;  // nothing to acknowledge
        if (upload.stalled) return;    // busy: the acknowledgement is lost
        // 2 accepts the block and moves on, 3 asks for it again and 4 abandons the upload; after
        // the last block is accepted the end-of-file marker follows and the upload ends.
        if (argument == "2") {
            upload.block += 1;
            if (upload.block >= blockCount()) {
                send(kEndOfFile, now);
                endUpload();
            } else {
                sendBlock(now, true);
            }
        } else if (argument == "3") {
            sendBlock(now, true);
        } else if (argument == "4") {
            endUpload();
        } else {
            send(kUnknownLine, now);
        }
    }

    // ---- the next event -----------------------------------------------------------
    double nextEventTime(double now) const {
        // An unanchored engine wants a call now, as does a hang-up flag the line has not yet
        // followed, since only advance settles it.
        if (!state.anchored) return now;
        const Faults& f = state.faults;
        if (f.hangup != hungUp) return now;
        double t = wire.nextTime();
        if (upload.stalled) t = std::min(t, upload.stallUntil);
        if (hungUp) t = std::min(t, hangupUntil);
        // Sample slots count only while streaming; unstreamed periods still reach the card,
        // because the next receive or poll runs every slot due.
        if (streaming()) {
            if (plannedRate != state.sampleRate || baseSec != state.clockBaseSec ||
                baseNow != state.clockBaseNow)
                return now;  // re-planning due
            t = std::min(t, slotTime(firstSampledSlot(next)));
        }
        // Never earlier than now, even when queued bytes are already due.
        return std::max(t, now);
    }
};

Engine::Engine(const Config& config) : impl_(std::make_unique<Impl>(config)) {}
Engine::~Engine() = default;

void Engine::receive(const std::string& bytes, double now) { impl_->receive(bytes, now); }

// Advancing first queues everything due by now before the bytes are taken.
std::string Engine::poll(double now) {
    impl_->advance(now);
    return impl_->wire.take(now);
}

double Engine::nextEventTime(double now) const { return impl_->nextEventTime(now); }

// Changes made here to rate or clock are picked up by reschedule at the next advance.
State& Engine::state() { return impl_->state; }
const State& Engine::state() const { return impl_->state; }

}  // namespace sim
