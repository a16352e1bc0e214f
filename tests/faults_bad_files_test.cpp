// Files that are not what playback expects: empty, binary, huge, with
// over-long lines, a header without its empty line, cut off inside a line, or
// removed while they play. Playback neither crashes nor hangs (it reaches the
// end on the virtual clock) and shows what it can.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "app/panel_callbacks.h"
#include "files/files_state.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

class BadFilesTest : public PlaybackFixture {
protected:
    // Lets the playback timer run on the virtual clock until the end of the
    // file, at most `seconds`; true when the end was reached.
    bool playToEnd(double seconds) {
        for (double t = 0; t < seconds && !playback.playbackEnd; t += 0.5) h.advance(0.5);
        return playback.playbackEnd == 1;
    }
};

std::string Binary(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST_F(BadFilesTest, NothingToPlayEndsQuietly) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const std::string longLines = std::string(10000, 'x') + "\r\n" + "D1,C0,4" +
                                  std::string(10000, '7') + "\r\n" + std::string(10000, 'D') + "\n";
    for (const Case& c : {Case{"empty", ""}, Case{"binary", Binary(200000)},
                          Case{"long lines", longLines}, Case{"only a CR", "\r"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".csv");
        WriteAll(path, c.contents);
        open(path);
        EXPECT_EQ(playbackFileOpen, 1);
        EXPECT_TRUE(playToEnd(60)) << "playback did not reach the end";
        // Closing afterwards works and leaves the controls as before.
        h.menu(MENUBAR_FILE_CLOSE);
        EXPECT_EQ(playbackFileOpen, 0);
        EXPECT_TRUE(h.dimmed(PANEL_FILEFORWARD));
    }
}

TEST_F(BadFilesTest, DataAroundDamagePlays) {
    struct Case {
        const char* name;
        std::string contents;
        int lastPeriod;
    };
    const std::string header = FileHeader('3', 4);
    const std::string noEmptyLine = header.substr(0, header.size() - 2);
    const std::string data = DataLines(6, 4);
    const std::string cut = DataLines(3, 4) + "D1,C0,4\r\nD1,C9,00:00:0";
    const std::string longLine =
        DataLines(3, 4) + "D1,C1," + std::string(10000, '5') + "\r\n" + DataLines(3, 4, "\r\n", 3);
    const std::string binaryInside =
        DataLines(3, 4) + Binary(3000) + "\r\n" + DataLines(3, 4, "\r\n", 3);
    for (const Case& c : {Case{"header without its empty line", noEmptyLine + data, 5},
                          Case{"cut inside a line", header + cut, 2},
                          Case{"a line of 10,000 characters", header + longLine, 5},
                          Case{"binary inside", header + binaryInside, 5}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("damaged.csv");
        WriteAll(path, c.contents);
        open(path);
        EXPECT_TRUE(playToEnd(60)) << "playback did not reach the end";
        EXPECT_EQ(timeShown(), PeriodTime(c.lastPeriod));
        h.menu(MENUBAR_FILE_CLOSE);
    }
}

// Sample-period lines whose rate is no rate: playback keeps a sensible pace
// and goes on to the good periods behind them.
TEST_F(BadFilesTest, AbsurdSampleRatesDoNotStopPlayback) {
    // (A rate like 1e-300 is taken at its word: the next tick is due in
    // 1e300 s, and the user closes the file.)
    for (const char* rate : {"nan", "inf", "-inf", "1e308", "-4", "0", "x"}) {
        SCOPED_TRACE(rate);
        const std::string absurd = std::string("D1,C0,") + rate + "\r\nD1,C1,+1.00000\r\n";
        const std::string path = dir.file("rates.csv");
        WriteAll(path, FileHeader('1', 4) + DataLines(2, 4) + absurd + DataLines(4, 4, "\r\n", 2));
        open(path);
        EXPECT_TRUE(playToEnd(120)) << "playback did not reach the end";
        EXPECT_EQ(timeShown(), PeriodTime(5));
        h.menu(MENUBAR_FILE_CLOSE);
    }
}

TEST_F(BadFilesTest, FileRemovedWhilePlayingPlaysOnFromItsOpenHandle) {
    const std::string path = dir.file("removed.csv");
    WriteAll(path, FileHeader('1', 4) + DataLines(40, 4));
    open(path);
    h.advance(2.0);
    ASSERT_FALSE(timeShown().empty());
    std::remove(path.c_str());
    EXPECT_TRUE(playToEnd(60));
    EXPECT_EQ(timeShown(), PeriodTime(39));
    // Forward and back on the removed file neither crash nor hang.
    h.commit(PANEL_FILEBACK);
    h.commit(PANEL_FILEFORWARD);
    h.advance(5.0);
    h.menu(MENUBAR_FILE_CLOSE);
    EXPECT_EQ(playbackFileOpen, 0);
}

// A file without sample-period lines is read a tick's share of blocks at a
// time; a line that one tick's share cuts in two is finished by the next tick
// and played whole: here a date line cut in its middle at the end of the first
// share, and a time line of which only the LF falls into the third.
TEST_F(BadFilesTest, LineCutByATicksShareOfBlocksIsPlayedWhole) {
    constexpr size_t kShare = size_t{kPlaybackBlocksPerTick} * kPlaybackBlock;
    const std::string date = "D1,C8,2026-03-05\n", time = "D1,C9,12:34:56\n";
    std::string file;
    // Lines that are not data lines up to `end`, the last one cut to fit.
    auto fillTo = [&](size_t end) {
        while (file.size() < end) {
            const size_t room = end - file.size();
            file += room > 40 ? std::string(39, 'x') + "\n" : std::string(room - 1, 'x') + "\n";
        }
    };
    fillTo(kShare - 8);
    file += date;  // 8 characters in the first share, the rest in the second
    fillTo(2 * kShare - time.size() + 1);
    file += time;  // its LF is the first byte of the third share
    fillTo(2 * kShare + 1000);
    ASSERT_EQ(file.find(date), kShare - 8);
    ASSERT_EQ(file.find(time) + time.size(), 2 * kShare + 1);

    const std::string path = dir.file("no-periods.csv");
    WriteAll(path, file);
    open(path);
    EXPECT_TRUE(playToEnd(60)) << "playback did not reach the end";
    EXPECT_EQ(h.textVal(PANEL_DATEDISPLAY), "2026-03-05");
    EXPECT_EQ(timeShown(), "12:34:56");
}

// A file cut inside a line, played to its end: the unfinished line is dropped
// when playback goes on, back in the same file or in another file. Either
// starts on a whole sample-period line: the first tick plays that line alone,
// the next its period.
TEST_F(BadFilesTest, UnfinishedLineAtTheEndIsDroppedWhenPlaybackGoesOn) {
    for (bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "another file");
        const std::string cut = dir.file("cut.csv");
        WriteAll(cut, FileHeader('1', 4) + DataLines(3, 4) + "D1,C0,4\r\nD1,C9,00:00:0");
        open(cut);
        ASSERT_TRUE(playToEnd(60));
        ASSERT_EQ(timeShown(), PeriodTime(2));
        if (back) {
            h.commit(PANEL_FILEBACK);
        } else {
            const std::string bare = dir.file("bare.csv");
            WriteAll(bare, DataLines(3, 4));
            open(bare);
        }
        const std::string before = timeShown();
        tick();
        EXPECT_EQ(timeShown(), before);
        tick();
        EXPECT_EQ(timeShown(), PeriodTime(0));
        h.menu(MENUBAR_FILE_CLOSE);
    }
}

// A 2 GiB file (one byte past the largest int) of which only the start holds data (a sparse file:
// no 2 GB of writes): the data plays, the progress stays within its scale, and the jumps over the
// rest neither crash nor hang.
TEST_F(BadFilesTest, HugeSparseFilePlaysItsDataAndJumps) {
    const std::string path = dir.file("huge.csv");
    WriteAll(path, FileHeader('1', 4) + DataLines(8, 4));
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
    ::close(fd);
    open(path);
    EXPECT_EQ(playbackFileOpen, 1);
    for (int i = 0; i < 80 && timeShown() != PeriodTime(7); ++i) h.advance(0.25);
    EXPECT_EQ(timeShown(), PeriodTime(7));
    const int maxProgress = h.intAttr(PANEL_PLAYBACKPROGRESS, ATTR_MAX_VALUE);
    EXPECT_GT(maxProgress, 0);
    // Jump forward a few times: the jump waits for the next sample period,
    // which the zeros never bring; each tick reads only its share of them, so
    // the program is never frozen inside one tick for the whole 2 GiB.
    for (int i = 0; i < 3; ++i) {
        h.commit(PANEL_FILEFORWARD);
        h.advance(0.5);
        EXPECT_LE(h.intVal(PANEL_PLAYBACKPROGRESS), maxProgress);
        EXPECT_GE(h.intVal(PANEL_PLAYBACKPROGRESS), 0);
    }
    EXPECT_LT(h.intVal(PANEL_PLAYBACKPROGRESS), maxProgress / 100);
    h.menu(MENUBAR_FILE_CLOSE);
    EXPECT_EQ(playbackFileOpen, 0);
}

}  // namespace
}  // namespace files_test
