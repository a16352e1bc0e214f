// Eight hours on the virtual clock: the simulated instrument streams in
// bursts (so the link is probed between them), the stream is recorded, and
// every half hour another fault is switched on for a while. At the end the
// link is connected again, the recording holds only whole data lines, and the
// process's resident memory has not grown with the hours.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/panel_callbacks.h"
#include "files/files_state.h"
#include "link/link_state.h"
#include "sim/faults.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

// Resident pages of this process, from /proc/self/statm, in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// What the simulated instrument's flash card, which lives in this process
// too, holds in memory. The first call makes the card's preloaded files, so
// call it before taking the heap in use.
long CardBytes(sim::Engine& sim) {
    long bytes = 0;
    for (int n = 1; n <= sim.state().flash.activeNumber; ++n)
        if (const std::string* file = sim::FindFile(sim.state(), n))
            bytes += static_cast<long>(file->capacity());
    return bytes;
}

// Bytes the allocator has handed out and not had back.
long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

class SoakTest : public FilesTest {};

TEST_F(SoakTest, EightHoursOfStreamingRecordingProbingAndFaults) {
    sim::Config config;
    config.sampleRate = 2;
    config.burstLength = 10;  // ten minutes of stream in every twenty: probes between
    config.burstInterval = 20;
    config.outputLocal = true;
    sim::Engine& sim = h.attachSimulator(config);
    h.openPort();
    for (int i = 0; i < 300 && linkState != 4; ++i) h.advance(0.1);
    ASSERT_EQ(linkState, 4);

    const std::string path = dir.file("soak.csv");
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
    h.menu(MENUBAR_FILE_SAVE);
    ASSERT_EQ(recordingOn, 1);

    // Each half hour: a fault for its first ten minutes, then a clean stretch.
    const std::vector<std::string> faults = {"drop=3",  "error=4", "noise=5", "longline=7",
                                             "silence", "refuse",  "drop=1",  "hangup=20",
                                             "error=1", "noise=1", "drop=2",  "silence"};
    long residentAfterFirstHour = 0, cardAfterFirstHour = 0, heapAfterFirstHour = 0;
    int connectedAtCleanEnds = 0;
    // KELVARA_SOAK_HOURS makes it longer (to tell a leak from a high-water mark).
    const char* hours = std::getenv("KELVARA_SOAK_HOURS");
    const int kHalfHours = hours ? 2 * std::atoi(hours) : 16;
    for (int half = 0; half < kHalfHours; ++half) {
        const std::string& fault = faults[static_cast<size_t>(half) % faults.size()];
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sim::SetFault(sim.state().faults, fault)) << fault;
        h.advance(10 * 60);
        sim::ClearFault(sim.state().faults, "all");
        h.advance(20 * 60);
        // Twenty clean minutes are ample for the supervisor to reconnect; a
        // quiet link may be in the middle of a probe, answered within a tick.
        for (int i = 0; i < 40 && linkState != 4; ++i) h.advance(0.5);
        connectedAtCleanEnds += linkState == 4;
        EXPECT_EQ(linkState, 4) << "half hour " << half;
        EXPECT_FALSE(h.dimmed(PANEL_SAMPLERATE)) << "half hour " << half;
        // The headless face keeps every point plotted since a chart's last
        // clear (for tests to read); the Qt face keeps a ring. Clearing keeps
        // that log out of the memory measured.
        ClearStripChart(h.panel(), PANEL_CHARTRAWDATA);
        ClearStripChart(h.panel(), PANEL_CHARTPROCESSEDDATA);
        h.written();
        if (half == 1) {
            residentAfterFirstHour = ResidentBytes();
            cardAfterFirstHour = CardBytes(sim);
            heapAfterFirstHour = HeapInUse();
        }
    }
    // Memory is taken here, at the same point of the half hour as after the
    // first hour, before the test reads the recording back: that copy (which
    // the test holds, not the program) once stood in the heap measured at the
    // end and looked like a leak of some 23 bytes per streamed line.
    const long cardGrowth = CardBytes(sim) - cardAfterFirstHour;
    const long heapGrowth = HeapInUse() - heapAfterFirstHour;
    const long residentAtEnd = ResidentBytes();

    EXPECT_EQ(connectedAtCleanEnds, kHalfHours);
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Connected");
    EXPECT_EQ(recordingOn, 1);

    h.menu(MENUBAR_FILE_STOP);
    EXPECT_EQ(recordingOn, 0);

    // The recording: a header, then data lines only, CR LF ended.
    const std::string recorded = ReadAll(path);
    const size_t body = recorded.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    size_t lines = 0, bad = 0;
    std::string badShown;
    for (size_t at = body + 4; at < recorded.size();) {
        const size_t end = recorded.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without its CR LF at the end";
        const std::string line = recorded.substr(at, end - at);
        // A line that arrived beginning with "D" is a data line to the program,
        // also when noise put the "D" there; nothing longer than a read.
        if (line.empty() || line[0] != 'D' || line.size() > 25) {
            if (++bad <= 5) badShown += "[" + line + "] ";
        }
        ++lines;
        at = end + 2;
    }
    // Streamed half of the time at 2 Hz, about four lines a period.
    EXPECT_GT(lines, 8u * 3600 / 2 * 2 * 3 / 2);
    EXPECT_LT(recorded.size(), 20u * 1000 * 1000);
    EXPECT_EQ(bad, 0u) << "lines in the recording that are not data lines: " << badShown;

    // Memory: the heap in use and the resident size (/proc/self/statm), less
    // the simulated instrument's flash card, which lives in this process too
    // and grows with the hours as a real card does. Measured: the same after
    // eight (or 48) hours as after the first, but for the headless face's log
    // of writes, which grows to its bound of 8192 writes (some 300 KB more
    // than after the first hour). From hour one to eight some 95,000 lines
    // stream: anything allocated per line and kept (the smallest block the
    // allocator hands out is 32 bytes) grows the heap by 3 MB, and even 8
    // bytes a line kept in a vector by 750 KB, both beyond the bound.
#ifndef __SANITIZE_ADDRESS__  // its quarantine holds freed memory on purpose
    EXPECT_LT(heapGrowth - cardGrowth, 512L * 1024)
        << "heap grew " << heapGrowth << " bytes, the card " << cardGrowth;
    EXPECT_LT(residentAtEnd - cardGrowth, residentAfterFirstHour + 6L * 1024 * 1024)
        << "resident after one hour " << residentAfterFirstHour << ", at the end " << residentAtEnd;
#endif
    RecordProperty("resident_after_first_hour", std::to_string(residentAfterFirstHour));
    RecordProperty("resident_at_end", std::to_string(residentAtEnd));
    RecordProperty("recorded_lines", std::to_string(lines));
    std::printf("soak: the simulated card grew %ld KiB, the heap in use %ld KiB\n",
                cardGrowth / 1024, heapGrowth / 1024);
    std::printf(
        "soak: %zu lines, %zu bytes recorded; resident %ld KiB after the first hour, "
        "%ld KiB at the end\n",
        lines, recorded.size(), residentAfterFirstHour / 1024, residentAtEnd / 1024);
}

}  // namespace
}  // namespace files_test
