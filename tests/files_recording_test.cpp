// Recording the live stream: the header, the body, the menu items, and the
// failures the user must hear about.
#include "charts/chart_state_owner.h"
#include "files/files_state.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

constexpr char kSaveTitle[] = "SAVE OUTPUT DATA TO A FILE";

class RecordingTest : public FilesTest {
protected:
    // The displays the header is taken from, as a connection fills them.
    void fillDisplays(int newFileDays) {
        SetCtrlVal(h.panel(), PANEL_FIRMWAREVERSION, "1.07");
        SetCtrlVal(h.panel(), PANEL_PARTNUMBER, "KEL-100-200-AB3");
        SetCtrlVal(h.panel(), PANEL_SERIALNUMBER, "12345");
        SetCtrlVal(h.panel(), PANEL_STREAMSAMPLERATE, 8);
        SetCtrlVal(h.panel(), PANEL_BURSTLENGTH, 0);
        SetCtrlVal(h.panel(), PANEL_BURSTINTERVAL, 60);
        SetCtrlVal(h.panel(), PANEL_NEWFILE, newFileDays);
    }
    void startRecording(const std::string& path, int popupResult = VAL_NEW_FILE_SELECTED) {
        headless::AnswerFileSelect(popupResult, path);
        h.menu(MENUBAR_FILE_SAVE);
    }
    void expectAtRest() {
        EXPECT_EQ(recordingOn, 0);
        EXPECT_FALSE(h.menuDimmed(MENUBAR_FILE_SAVE));
        EXPECT_TRUE(h.menuDimmed(MENUBAR_FILE_STOP));
    }
    static std::string header(const std::string& lastLine) {
        return " Kelvara Ver,1.07,\r\n"
               " Part #,KEL-100-200-AB3\r\n"
               " Serial #,12345\r\n"
               " Date & Time,2026-03-05T07:04:09\r\n"
               " Sample rate,8,Hz\r\n"
               " Burst Length,0,Min.\r\n"
               " Burst Interval,60,Min.\r\n" +
               lastLine;
    }
};

TEST_F(RecordingTest, HeaderIsWrittenByteForByte) {
    struct Case {
        int newFileDays;
        const char* lastLine;
    };
    for (const Case& c : {Case{0, " NewFileLength,Continuous\r\n\r\n"},
                          Case{3, " NewFileLength,3,Days.\r\n\r\n"}}) {
        SCOPED_TRACE(c.newFileDays);
        const std::string path = dir.file("rec" + std::to_string(c.newFileDays) + ".csv");
        fillDisplays(c.newFileDays);
        startRecording(path);
        EXPECT_EQ(recordingOn, 1);
        EXPECT_TRUE(h.menuDimmed(MENUBAR_FILE_SAVE));
        EXPECT_FALSE(h.menuDimmed(MENUBAR_FILE_STOP));
        h.menu(MENUBAR_FILE_STOP);
        expectAtRest();
        EXPECT_EQ(ReadAll(path), header(c.lastLine));
    }
}

TEST_F(RecordingTest, OnlyDataLinesAreRecordedEachAsItArrives) {
    const std::string path = dir.file("stream.csv");
    h.openPort();
    h.written();
    fillDisplays(0);
    startRecording(path);
    h.send("D1,C0,8\r$RK,1.08\rE\rD1,C1,+1.00234\r");
    headless::RunPending();
    // Lines recorded while the charts play a file are recorded all the same.
    ChartStateToChange().plotSource = 1;
    h.send("D1,C9,07:04:10\r\r");
    headless::RunPending();
    // Each line reaches the file when it arrives, not when recording stops.
    const std::string body = "D1,C0,8\r\nD1,C1,+1.00234\r\nD1,C9,07:04:10\r\n";
    EXPECT_EQ(ReadAll(path), header(" NewFileLength,Continuous\r\n\r\n") + body);
    h.menu(MENUBAR_FILE_STOP);
    h.send("D1,C0,8\r");
    headless::RunPending();
    EXPECT_EQ(ReadAll(path), header(" NewFileLength,Continuous\r\n\r\n") + body);
}

// While recording the panel shows the red mark, the file's name, its lines
// and bytes and the time since it was opened; the save dialog is a save
// dialog; stopping leaves the figures, and the mark says they are final.
TEST_F(RecordingTest, ThePanelShowsTheRecordingWhileItRuns) {
    h.attachSimulator();  // a steady link, so no reopening waits in the minute below
    h.openPort();
    h.advance(2.0);
    EXPECT_FALSE(h.visible(PANEL_RECORDMARK));
    const std::string path = dir.file("shown.csv");
    startRecording(path);
    ASSERT_NE(lastPopup(), nullptr);
    EXPECT_EQ(lastPopup()->buttonLabel, VAL_SAVE_BUTTON);
    EXPECT_TRUE(h.visible(PANEL_RECORDMARK));
    EXPECT_EQ(h.textVal(PANEL_RECORDMARK), "REC");
    const long long headerBytes = static_cast<long long>(ReadAll(path).size());
    auto shown = [&](int lines, long long bytes, const char* elapsed) {
        return "shown.csv: " + std::to_string(lines) + " lines, " + std::to_string(bytes) +
               " bytes, " + elapsed;
    };
    EXPECT_EQ(h.textVal(PANEL_RECORDINGINFO), shown(0, headerBytes, "00:00:00"));

    h.send("D1,C0,8\r$RK,1.08\rD1,C1,+1.00234\r");
    headless::RunPending();
    h.advance(65.5);  // the display is renewed every second
    const long long bytes = headerBytes + 9 + 16;
    EXPECT_EQ(static_cast<long long>(ReadAll(path).size()), bytes);
    EXPECT_EQ(h.textVal(PANEL_RECORDINGINFO), shown(2, bytes, "00:01:05"));
    EXPECT_TRUE(h.menuDimmed(MENUBAR_FILE_SAVE));
    EXPECT_FALSE(h.menuDimmed(MENUBAR_FILE_STOP));

    h.menu(MENUBAR_FILE_STOP);
    EXPECT_EQ(h.textVal(PANEL_RECORDMARK), "Saved");
    const std::string stopped = shown(2, bytes, "00:01:05");
    EXPECT_EQ(h.textVal(PANEL_RECORDINGINFO), stopped);
    h.advance(3.0);
    EXPECT_EQ(h.textVal(PANEL_RECORDINGINFO), stopped);  // nothing counts on
}

TEST_F(RecordingTest, ExistingFileIsReplacedOnlyWhenConfirmed) {
    const std::string path = dir.file("old.csv");
    WriteAll(path, "old contents that must go\r\n");
    fillDisplays(0);

    headless::AnswerConfirm(0);
    startRecording(path, VAL_EXISTING_FILE_SELECTED);
    expectAtRest();
    EXPECT_EQ(ReadAll(path), "old contents that must go\r\n");

    headless::AnswerConfirm(1);
    startRecording(path, VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(recordingOn, 1);
    h.menu(MENUBAR_FILE_STOP);
    EXPECT_EQ(ReadAll(path), header(" NewFileLength,Continuous\r\n\r\n"));

    startRecording("", VAL_NO_FILE_SELECTED);  // cancelled
    expectAtRest();
}

TEST_F(RecordingTest, SecondRecordingGetsAFreshHeader) {
    h.openPort();
    fillDisplays(0);
    startRecording(dir.file("first.csv"));
    h.send("D1,C0,8\r");
    headless::RunPending();
    h.menu(MENUBAR_FILE_STOP);
    fillDisplays(3);
    startRecording(dir.file("second.csv"));
    h.send("D1,C0,4\r");
    headless::RunPending();
    h.menu(MENUBAR_FILE_STOP);
    EXPECT_EQ(ReadAll(dir.file("first.csv")),
              header(" NewFileLength,Continuous\r\n\r\n") + "D1,C0,8\r\n");
    EXPECT_EQ(ReadAll(dir.file("second.csv")),
              header(" NewFileLength,3,Days.\r\n\r\n") + "D1,C0,4\r\n");
}

// A recording that is not being written is never shown as one: the user is
// told which file failed and the menus return to rest.
TEST_F(RecordingTest, FailuresAreReportedAndRecordingEnds) {
    struct Case {
        const char* what;
        bool missingDirectory;
        int failingWrite;  // 1: the first header line, 9: the first data line
    };
    h.openPort();
    for (const Case& c : {Case{"cannot open", true, 0}, Case{"header write", false, 1},
                          Case{"data line write", false, 9}}) {
        SCOPED_TRACE(c.what);
        headless::ClearPopups();
        const std::string path =
            c.missingDirectory ? dir.file("no-such-dir/rec.csv") : dir.file("rec.csv");
        fillDisplays(0);
        headless::FailWritesFrom(c.failingWrite);
        startRecording(path);
        h.send("D1,C0,8\r");
        headless::RunPending();
        headless::FailWritesFrom(0);
        expectAtRest();
        EXPECT_EQ(h.textVal(PANEL_RECORDMARK), "Failed");
        EXPECT_EQ(h.intAttr(PANEL_RECORDINGTIMER, ATTR_ENABLED), 0);
        ASSERT_NE(lastPopup(), nullptr);
        EXPECT_EQ(lastPopup()->title, kSaveTitle);
        EXPECT_NE(lastPopup()->text.find(path), std::string::npos) << lastPopup()->text;
        EXPECT_EQ(messagePopups(), 1);
    }
}

}  // namespace
}  // namespace files_test
