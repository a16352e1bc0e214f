// Playing a stored file back: the header and its range code, one sample
// period per tick, the pace, the jumps, the speed guard and the failures.
#include <vector>

#include "app/panel_callbacks.h"
#include "charts/chart_state_owner.h"
#include "files/files_state.h"
#include "files/playback_header.h"
#include "link/link_state_owner.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

constexpr char kOpenTitle[] = "OPEN FILE FROM THIS COMPUTER";

std::string WithoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// What the header box shows of a file header: its lines without their CRs,
// the empty line that ends it left out.
std::string HeaderShown(const std::string& header) {
    std::string shown = WithoutCr(header);
    shown.pop_back();
    return shown;
}

class PlaybackTest : public PlaybackFixture {
protected:
    std::string openNew(const std::string& name, const std::string& contents) {
        const std::string path = dir.file(name);
        WriteAll(path, contents);
        open(path);
        return path;
    }
    double interval() const { return h.doubleAttr(PANEL_READFILETIMER, ATTR_INTERVAL); }
    // The time display after each of `ticks` ticks.
    std::vector<std::string> play(int ticks) {
        std::vector<std::string> shown;
        for (int i = 0; i < ticks; ++i) {
            tick();
            shown.push_back(timeShown());
        }
        return shown;
    }
};

TEST_F(PlaybackTest, HeaderIsShownAndItsRangeCodeTaken) {
    struct Case {
        int plotSource;
        int pressureRange;
    };
    for (const Case& c : {Case{1, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.plotSource);
        ChartStateToChange().plotSource = c.plotSource;
        ChartStateToChange().pressureRange = 1;
        ChartStateToChange().filePressureRange = 1;
        openNew("range3.csv", FileHeader('3', 8) + DataLines(4, 8));
        EXPECT_EQ(h.textVal(PANEL_HEADERBOX), HeaderShown(FileHeader('3', 8)));
        EXPECT_EQ(filePressureRange, 3);
        EXPECT_EQ(pressureRange, c.pressureRange);
        if (c.plotSource == 1) {
            EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTRAWDATA, ATTR_YAXIS_GAIN), 3.0);
            EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTPROCESSEDDATA, ATTR_YAXIS_GAIN), 3.0);
        }
        EXPECT_EQ(playbackFileOpen, 1);
        EXPECT_FALSE(h.menuDimmed(MENUBAR_FILE_CLOSE));
        for (int control : {PANEL_SELECTFILESPEED, PANEL_FILEFORWARD, PANEL_FILEBACK})
            EXPECT_FALSE(h.dimmed(control));
        EXPECT_DOUBLE_EQ(interval(), 0.5);
    }
}

TEST_F(PlaybackTest, HeaderCollection) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string header;
        int length;
    };
    const std::string noEmptyLine = DataLines(20, 8);
    for (const Case& c : {
             Case{"CR LF", "a\r\nb\r\n\r\nD1", "a\nb\n", 4},
             Case{"LF", "a\nb\n\nD1", "a\nb\n", 4},
             Case{"ends at the data's end", "a\nb\n", "a\nb\n", 4},
             Case{"no empty line", noEmptyLine, WithoutCr(noEmptyLine).substr(0, 250), 0},
         }) {
        SCOPED_TRACE(c.what);
        char header[kMaxHeaderLength + 1];
        EXPECT_EQ(CollectFileHeader(c.bytes.data(), static_cast<int>(c.bytes.size()), header),
                  c.length);
        EXPECT_EQ(std::string(header), c.header);
    }
}

// Each tick plays the rest of one sample period and stops at the next
// sample-period line; CR LF and LF files play alike.
TEST_F(PlaybackTest, OnePeriodPerTickWhateverTheLineEnd) {
    std::vector<std::string> expected = {""};
    for (int k = 0; k < 5; ++k) expected.push_back(PeriodTime(k));
    for (const char* eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        openNew(eol[0] == '\r' ? "crlf.csv" : "lf.csv",
                FileHeader('1', 8, eol) + DataLines(5, 8, eol));
        EXPECT_EQ(h.textVal(PANEL_HEADERBOX), HeaderShown(FileHeader('1', 8)));
        EXPECT_EQ(play(6), expected);
        EXPECT_EQ(streamSampleRate, 8);
        EXPECT_EQ(playback.playbackEnd, 1);
        EXPECT_EQ(play(1).back(), PeriodTime(4));  // nothing more after the end
    }
}

TEST_F(PlaybackTest, FileWithoutHeaderPlaysFromItsFirstLine) {
    ChartStateToChange().filePressureRange = 5;
    const std::string file = DataLines(20, 8);
    openNew("bare.csv", file);
    EXPECT_EQ(h.textVal(PANEL_HEADERBOX), WithoutCr(file).substr(0, 250));
    EXPECT_EQ(filePressureRange, 5);
    EXPECT_EQ(play(3), (std::vector<std::string>{"", PeriodTime(0), PeriodTime(1)}));
}

TEST_F(PlaybackTest, TickIntervalFollowsRateAndSpeed) {
    openNew("rates.csv", std::string("D1,C0,8\nD1,C0,8\nD1,C0,0\nD1,C0,-4\nD1,C0,2\nD1,C0,2\n"));
    tick();
    EXPECT_DOUBLE_EQ(interval(), 0.125);
    h.commit(PANEL_SELECTFILESPEED, 4);
    tick();
    EXPECT_DOUBLE_EQ(interval(), 0.03125);
    tick();  // rate 0: the interval stays
    EXPECT_DOUBLE_EQ(interval(), 0.03125);
    tick();  // a negative rate likewise
    EXPECT_DOUBLE_EQ(interval(), 0.03125);
    playback.playbackSpeed = 0;
    tick();  // no speed: the interval stays
    EXPECT_DOUBLE_EQ(interval(), 0.03125);
    playback.playbackSpeed = 1;
    tick();
    EXPECT_DOUBLE_EQ(interval(), 0.5);
}

TEST_F(PlaybackTest, TimerPlaysAtTheFilesRate) {
    openNew("timed.csv", FileHeader('1', 8) + DataLines(50, 8));
    h.advance(0.5 + 0.125 * 40 + 0.01);  // the first tick, then 40 at 8 Hz
    EXPECT_EQ(timeShown(), PeriodTime(39));
}

TEST_F(PlaybackTest, ProgressCountsEveryReadOfA1500ByteFile) {
    std::string file = FileHeader('1', 8) + DataLines(40, 8);
    file = file.substr(0, file.rfind('\n', 1499) + 1);
    file.insert(file.size() - 1, 1500 - file.size(), ' ');
    ASSERT_EQ(file.size(), 1500u);
    openNew("small.csv", file);
    EXPECT_EQ(h.intAttr(PANEL_PLAYBACKPROGRESS, ATTR_MAX_VALUE), 1);
    EXPECT_EQ(h.intVal(PANEL_PLAYBACKPROGRESS), 0);
    tick();
    EXPECT_EQ(playback.playbackPosition, 512);
    EXPECT_EQ(h.intVal(PANEL_PLAYBACKPROGRESS), 0);
    while (playback.playbackPosition < 1024 && !playback.playbackEnd) tick();
    EXPECT_EQ(h.intVal(PANEL_PLAYBACKPROGRESS), 1);
    while (!playback.playbackEnd) tick();
    EXPECT_EQ(playback.playbackPosition,
              2048);  // the read that found the end counts too
}

TEST_F(PlaybackTest, ForwardNearTheEndThenBack) {
    std::string file = FileHeader('1', 8);
    while (file.size() < 66000) file += DataLines(1, 8, "\r\n", static_cast<int>(file.size() / 40));
    openNew("near-end.csv", file);
    tick();  // first block read: the position is 512
    h.commit(PANEL_FILEFORWARD);
    tick();  // 512 + 64 KiB is beyond the end: to the end
    tick();  // which delivers nothing and stops playback
    EXPECT_EQ(playback.playbackEnd, 1);
    EXPECT_EQ(playback.playbackPosition, static_cast<int>(file.size()) + 512);
    const std::string shown = timeShown();
    tick();
    EXPECT_EQ(timeShown(), shown);

    h.commit(PANEL_FILEBACK);  // at the end the back jump happens at once
    EXPECT_EQ(playback.playbackEnd, 0);
    const size_t target = file.size() - 65536;
    EXPECT_EQ(playback.playbackPosition, static_cast<int>(target));
    const size_t period = file.find("D1,C0", target);
    const std::string expected = file.substr(file.find("D1,C9,", period) + 6, 8);
    tick();  // the re-synchronised sample-period line
    tick();
    EXPECT_EQ(timeShown(), expected);
}

TEST_F(PlaybackTest, ForwardAndBackEachWaitForTheirOwnSamplePeriodLine) {
    std::string file = FileHeader('1', 8);
    while (file.size() < 200000)
        file += DataLines(1, 8, "\r\n", static_cast<int>(file.size() / 40));
    openNew("long.csv", file);
    tick();
    h.commit(PANEL_FILEFORWARD);
    h.commit(PANEL_FILEBACK);
    tick();
    EXPECT_EQ(playback.playbackPosition, 512 + 65536);
    tick();
    EXPECT_EQ(playback.playbackPosition, 512 + 65536 + 512 - 65536);
}

// Beside "Read (KiB)": the file's size, and the file's own date and time at
// the position; a jump forgets the time until the next time tag, and a file
// without tags shows none.
TEST_F(PlaybackTest, PositionShowsTheSizeAndTheFilesTime) {
    std::string file = FileHeader('1', 8);
    while (file.size() < 200000) {
        const int k = static_cast<int>(file.size() / 40);
        file += "D1,C0,8\r\nD1,C8,2026-03-05\r\n" + DataLines(1, 8, "\r\n", k).substr(9);
    }
    openNew("tagged.csv", file);
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKTOTAL), "of " + std::to_string(file.size() / 1024));
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKFILETIME), "");
    tick();
    tick();
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKFILETIME), "2026-03-05 " + timeShown());
    h.commit(PANEL_FILEFORWARD);
    tick();  // jumps at its sample-period line: nothing is known of the time there yet
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKFILETIME), "");
    tick();  // the sample-period line found there
    tick();
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKFILETIME), "2026-03-05 " + timeShown());

    // Another file, without time tags: no time, and its own size.
    openNew("untagged.csv", FileHeader('1', 8) + "D1,C0,8\r\nD1,C1,+1.00000\r\n");
    tick();
    tick();
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKFILETIME), "");
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKTOTAL), "of 0");
    h.menu(MENUBAR_FILE_CLOSE);
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKTOTAL), "");
}

// Lines from the instrument while a file plays are shown in the output data,
// never plotted: only the file's periods reach the charts and the displays.
TEST_F(PlaybackTest, LiveLinesDoNotReachTheChartsWhileAFilePlays) {
    h.openPort();
    h.commit(PANEL_RAWTRACE1, 1);
    openNew("played.csv", FileHeader('1', 8) + DataLines(4, 8));
    play(2);
    h.send("D1,C9,23:59:59\rD1,C1,+9.99999\rD1,C0,2\r");
    headless::RunPending();
    EXPECT_EQ(h.textVal(PANEL_OUTPUTDATA), "D1,C0,2");
    EXPECT_EQ(timeShown(), PeriodTime(0));
    EXPECT_EQ(streamSampleRate, 8);
    play(1);
    EXPECT_EQ(timeShown(), PeriodTime(1));
    const auto& points = headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA);
    ASSERT_FALSE(points.empty());
    for (const auto& point : points) EXPECT_NE(point[0], 9.99999);
}

TEST_F(PlaybackTest, LiveDataBringsTheSpeedBackToRealTime) {
    for (bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        headless::ClearPopups();
        if (withFile) {
            openNew("guard.csv", FileHeader('1', 8) + DataLines(5, 8));
            h.commit(PANEL_SELECTFILESPEED, 4);
        } else {
            h.menu(MENUBAR_FILE_CLOSE);
            playback.playbackSpeed = 4;
        }
        EXPECT_EQ(playback.playbackSpeed, 4);
        LinkStateToChange().dataLineThisTick = 1;
        tick();
        EXPECT_EQ(playback.playbackSpeed, 1);
        EXPECT_EQ(dataLineThisTick, 0);
        EXPECT_EQ(h.intAttr(PANEL_SELECTFILESPEED, ATTR_CTRL_INDEX), 0);
        EXPECT_TRUE(popupShown("FILT PLOT SPEED"));
    }
}

TEST_F(PlaybackTest, UnreadableFileIsRefusedAndThePlayingOneGoesOn) {
    const std::string playing = openNew("playing.csv", FileHeader('1', 8) + DataLines(5, 8));
    play(2);
    const std::string missing = dir.file("missing.csv");
    open(missing);
    ASSERT_NE(lastPopup(), nullptr);
    EXPECT_EQ(lastPopup()->title, kOpenTitle);
    EXPECT_NE(lastPopup()->text.find(missing), std::string::npos);
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKPATH), playing);
    EXPECT_EQ(play(2), (std::vector<std::string>{PeriodTime(1), PeriodTime(2)}));

    headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
    h.menu(MENUBAR_FILE_OPEN);
    EXPECT_EQ(play(1).back(), PeriodTime(3));
}

TEST_F(PlaybackTest, CloseStopsPlayback) {
    openNew("closing.csv", FileHeader('1', 8) + DataLines(5, 8));
    play(2);
    h.menu(MENUBAR_FILE_CLOSE);
    EXPECT_EQ(playbackFileOpen, 0);
    EXPECT_EQ(h.textVal(PANEL_HEADERBOX), "");
    EXPECT_EQ(h.textVal(PANEL_PLAYBACKPATH), "");
    EXPECT_TRUE(h.menuDimmed(MENUBAR_FILE_CLOSE));
    for (int control :
         {PANEL_SELECTFILESPEED, PANEL_FILEFORWARD, PANEL_FILEBACK, PANEL_FILEPOSITION})
        EXPECT_TRUE(h.dimmed(control));
    EXPECT_EQ(play(1).back(), PeriodTime(0));
}

// The position slider under the file's name: one step for each 64 KiB, the
// last one the end of the file. It follows playback, and let go at a step it
// jumps there at once (also at the end, also while playback is paused), over
// a jump of the buttons still waiting; at the end the panel says so.
TEST_F(PlaybackTest, PositionSliderShowsThePlaceAndJumpsInWholeSteps) {
    auto endShown = [&] { return h.textVal(PANEL_PLAYBACKEND); };
    auto step = [&] { return h.intVal(PANEL_FILEPOSITION); };
    // The time of the first sample period at or after `at`.
    std::string file = FileHeader('1', 8);
    while (file.size() < 200000)
        file += DataLines(1, 8, "\r\n", static_cast<int>(file.size() / 40));
    auto timeAfter = [&](size_t at) {
        return file.substr(file.find("D1,C9,", file.find("D1,C0", at)) + 6, 8);
    };
    EXPECT_TRUE(h.dimmed(PANEL_FILEPOSITION));
    openNew("long.csv", file);
    EXPECT_FALSE(h.dimmed(PANEL_FILEPOSITION));
    EXPECT_EQ(h.intAttr(PANEL_FILEPOSITION, ATTR_MAX_VALUE), 4);  // 0, 64, 128, 192 KiB, the end
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(endShown(), "");

    tick();
    h.commit(PANEL_FILEFORWARD);
    tick();  // the forward jump
    EXPECT_EQ(step(), 1);

    const int clears = headless::ChartClears(h.panel(), PANEL_CHARTRAWDATA);
    h.commit(PANEL_FILEPOSITION, 2);
    EXPECT_EQ(playback.playbackPosition, 2 * 65536);
    EXPECT_EQ(headless::ChartClears(h.panel(), PANEL_CHARTRAWDATA), clears + 1);
    EXPECT_EQ(play(2).back(), timeAfter(2 * 65536));
    EXPECT_EQ(step(), 2);

    h.commit(PANEL_FILEFORWARD);      // waiting for its sample-period line...
    h.commit(PANEL_FILEPOSITION, 1);  // ...when the user chooses a place
    EXPECT_EQ(play(2).back(), timeAfter(65536));
    EXPECT_EQ(playback.playbackPosition, 65536);

    h.commit(PANEL_FILEPOSITION, 99);  // dragged past the end: the last step
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(playback.playbackEnd, 1);
    EXPECT_EQ(endShown(), "End of file");
    const std::string atEnd = timeShown();
    EXPECT_EQ(play(2).back(), atEnd);

    h.commit(PANEL_FILEBACK);  // at the end the back jump happens at once
    EXPECT_EQ(endShown(), "");
    EXPECT_EQ(step(), static_cast<int>((file.size() - 65536) / 65536));

    ChartStateToChange().rawPlotOn = 0;  // paused: the slider moves the place all the same
    h.commit(PANEL_FILEPOSITION, 3);
    EXPECT_EQ(playback.playbackPosition, 3 * 65536);
    ChartStateToChange().rawPlotOn = 1;
    EXPECT_EQ(play(2).back(), timeAfter(3 * 65536));
    while (!playback.playbackEnd) tick();  // to the end by playing
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(endShown(), "End of file");

    h.menu(MENUBAR_FILE_CLOSE);
    EXPECT_TRUE(h.dimmed(PANEL_FILEPOSITION));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(endShown(), "");
}

TEST_F(PlaybackTest, RecordedFilePlaysBackWithItsRange) {
    h.openPort();
    SetCtrlVal(h.panel(), PANEL_PARTNUMBER, "KEL-100-200-AB3");
    SetCtrlVal(h.panel(), PANEL_STREAMSAMPLERATE, 8);
    const std::string path = dir.file("recorded.csv");
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
    h.menu(MENUBAR_FILE_SAVE);
    h.send(DataLines(6, 8, "\r"));
    headless::RunPending();
    h.menu(MENUBAR_FILE_STOP);

    open(path);
    EXPECT_EQ(filePressureRange, 3);
    EXPECT_EQ(pressureRange, 3);
    std::vector<std::string> expected = {""};
    for (int k = 0; k < 6; ++k) expected.push_back(PeriodTime(k));
    EXPECT_EQ(play(7), expected);
}

}  // namespace
}  // namespace files_test
