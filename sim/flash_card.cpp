/*
 * Keeps the simulated card's files: the active file being written, closed files by number, and
 * planned preloaded files whose bytes are made only when first asked for. Every file starts with a
 * header built from the instrument's present settings. StartNextFile closes the active file under
 * its number, opens the next and erases the lowest-numbered closed files while the card is over
 * its limit. FindFile makes a planned file through the same sample-line writer the live sampling
 * uses, then keeps it as a closed file.
 */
#include "sim/flash_card.h"

#include <cstdio>

#include "sim/sample_lines.h"

namespace sim {

std::string FileHeader(const State& s, const CivilTime& t) {
    // Lines end in CR LF and the last adds a blank line; snprintf cuts any line longer than the
    // 160-byte buffer.
    char buf[160];
    std::string h;
    std::snprintf(buf, sizeof buf, " Kelvara Ver,%s,\r\n", s.firmware.c_str());
    h += buf;
    std::snprintf(buf, sizeof buf, " Part #,%s\r\n", s.partNumber.c_str());
    h += buf;
    std::snprintf(buf, sizeof buf, " Serial #,%s\r\n", s.serial.c_str());
    h += buf;
    std::snprintf(buf, sizeof buf, " Date & Time,%4.4i-%2.2i-%2.2iT%2.2i:%2.2i:%2.2i\r\n", t.year,
                  t.month, t.day, t.hour, t.minute, t.second);
    h += buf;
    std::snprintf(buf, sizeof buf, " Sample rate,%i,Hz\r\n", s.sampleRate);
    h += buf;
    std::snprintf(buf, sizeof buf, " Burst Length,%i,Min.\r\n", s.burstLength);
    h += buf;
    std::snprintf(buf, sizeof buf, " Burst Interval,%i,Min.\r\n", s.burstInterval);
    h += buf;
    // newFileDays 0 is written as Continuous.
    if (s.newFileDays != 0)
        std::snprintf(buf, sizeof buf, " NewFileLength,%i,Days.\r\n\r\n", s.newFileDays);
    else std::snprintf(buf, sizeof buf, " NewFileLength,Continuous\r\n\r\n");
    h += buf;
    return h;
}

void OpenActiveFile(State& s, const CivilTime& opened) {
    // Overwrites the active file, so its old content must already have been moved out; the opening
    // day feeds the engine's new-file check.
    s.flash.active = FileHeader(s, opened);
    s.flash.activeOpenedDay = DaysFromCivil(opened.year, opened.month, opened.day);
}

namespace {

// Erases the oldest closed files while the card holds more than its limit.
void KeepWithinCard(FlashCard& card) {
    // closed is ordered by number, so begin() is the lowest; the active file is never erased, so
    // the total can stay above the limit.
    size_t total = card.active.size();
    for (const auto& [number, bytes] : card.closed) total += bytes.size();
    while (total > card.cardLimit && !card.closed.empty()) {
        total -= card.closed.begin()->second.size();
        card.closed.erase(card.closed.begin());
    }
}

}  // namespace

int StartNextFile(State& s, const CivilTime& opened) {
    FlashCard& card = s.flash;
    // The moved-from active file is refilled at once by OpenActiveFile below.
    card.closed[card.activeNumber] = std::move(card.active);
    card.activeNumber += 1;
    OpenActiveFile(s, opened);
    KeepWithinCard(card);
    return card.activeNumber;
}

const std::string* FindFile(State& s, int number) {
    FlashCard& card = s.flash;
    if (number == card.activeNumber) return &card.active;
    auto pending = card.pending.find(number);
    // A closed file now holding the planned number wins; the plan is dropped unused.
    if (pending != card.pending.end() && card.closed.count(number)) {
        card.pending.erase(pending);  // replaced by a file put there since
    } else if (pending != card.pending.end()) {
        // Recorded with today's sensors and the sea of that time.
        const PreloadedFile planned = pending->second;
        card.pending.erase(pending);
        // The file's own rate stands in for the present one while it is made.
        const int presentRate = s.sampleRate;
        s.sampleRate = planned.sampleRate;
        std::string bytes = FileHeader(s, planned.start);
        std::string wire;
        // Sea time is the file's start relative to the clock base, a negative value for an earlier
        // file.
        const double startSea = double(ToSeconds(planned.start) - s.clockBaseSec);
        const long long startSec = ToSeconds(planned.start);
        for (int i = 0; i < planned.periods; ++i) {
            // At rate 4 the tag falls on periods 0, 240, 480 and so on, once a minute.
            const bool tag = s.timeTag && i % (planned.sampleRate * 60) == 0;
            const CivilTime t = FromSeconds(startSec + i / planned.sampleRate);
            wire.clear();
            // Line output goes to a scratch string and is thrown away; only the card bytes are
            // kept.
            AppendSamplePeriod(s, planned.sampleRate, startSea + double(i) / planned.sampleRate,
                               tag ? &t : nullptr, wire, bytes);
        }
        s.sampleRate = presentRate;
        card.closed[number] = std::move(bytes);
    }
    auto closed = card.closed.find(number);
    return closed == card.closed.end() ? nullptr : &closed->second;
}

void PreloadFiles(State& s, int count, const CivilTime& before) {
    const long long day = DaysFromCivil(before.year, before.month, before.day);
    // File k of n was recorded on day -(n - k + 1) at 08:00.
    static const int kRates[3] = {4, 8, 4};
    static const int kSeconds[3] = {60, 600, 5400};  // about 14 KB, 280 KB, 1.2 MB
    for (int k = 1; k <= count; ++k) {
        PreloadedFile f;
        // Example with three files and today as day D: file 1 is dated D-3, file 2 D-2 and file 3
        // D-1, each at 08:00; file 2 at rate 8 has 600 * 8 = 4800 periods.
        f.start = FromSeconds((day - (count - k + 1)) * 86400LL + 8 * 3600);
        f.sampleRate = kRates[(k - 1) % 3];
        f.periods = kSeconds[(k - 1) % 3] * f.sampleRate;
        s.flash.pending[k] = f;
    }
    // The active file takes the number after the preloaded ones.
    s.flash.activeNumber = count + 1;
}

}  // namespace sim
