// One data line, read once and handed to its consumers: the port and the
// playback of a stored file produce the same record for the same line, each
// consumer takes only the lines of its source, and the consumers run in the
// order the user relies on.
#include <string>
#include <vector>

#include "charts/chart_state_owner.h"
#include "charts/data_line_consumers.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

// What a consumer was handed, with the line end a stored file keeps taken
// off, and whether playback took the line as the last of its tick.
struct Seen {
    DataLineSource source;
    std::string text;
    int length, device, channel, valuePos;
    bool endsTick;
};

std::vector<Seen>& SeenLines() {
    static std::vector<Seen> seen;
    return seen;
}

void Capture(const DataLine& line) {
    std::string text(line.text, static_cast<size_t>(line.length));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    SeenLines().push_back({line.source, text, line.length, line.device, line.channel, line.valuePos,
                           playback.playbackTickGoing == 0});
}

class DataLineTest : public FilesTest {
protected:
    DataLineTest() {
        SeenLines().clear();
        AddDataLineConsumer(Capture);  // after the program's own consumers
    }
    void startRecording(const std::string& path) {
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        h.menu(MENUBAR_FILE_SAVE);
    }
    void openForPlayback(const std::string& name, const std::string& contents) {
        const std::string path = dir.file(name);
        WriteAll(path, contents);
        ChartStateToChange().plotSource = 1;
        ChartStateToChange().rawPlotOn = 1;
        open(path);
    }
    void playToTheEnd() {
        for (int i = 0; i < 50 && !playback.playbackEnd; ++i) tick();
    }
    static std::string Body(const std::string& recorded) {
        const size_t end = recorded.find("\r\n\r\n");
        return end == std::string::npos ? "" : recorded.substr(end + 4);
    }
};

// The same lines from the port and from a stored file reach the consumers as
// the same record; a line the charts take for a sample-period line is also
// the one that ends the playback's tick.
TEST_F(DataLineTest, BothProducersHandTheSameRecordForTheSameLine) {
    const std::vector<std::string> lines = {
        "D1,C0,8",         "D1,C9,07:04:10", "D1,C1,+1.00234",
        "D12,C1,+0.50000",
        "D1x,C4,3",  // noise after the device: the fixed positions read channel 0
        "DX,CY,7",         "D+1,C6,+12.5",   "D1",
        "D1,C0,8",
    };
    h.openPort();
    ChartStateToChange().plotSource = 0;
    std::string stream;
    for (const auto& l : lines) stream += l + "\r";
    h.send(stream);
    headless::RunPending();
    const std::vector<Seen> fromPort = SeenLines();

    SeenLines().clear();
    std::string stored = FileHeader('1', 8);
    for (const auto& l : lines) stored += l + "\r\n";
    openForPlayback("same.csv", stored);
    playToTheEnd();
    const std::vector<Seen> fromFile = SeenLines();

    ASSERT_EQ(fromPort.size(), lines.size());
    ASSERT_EQ(fromFile.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const Seen& p = fromPort[i];
        const Seen& f = fromFile[i];
        EXPECT_EQ(p.source, DataLineSource::Port);
        EXPECT_EQ(f.source, DataLineSource::File);
        EXPECT_EQ(p.text, lines[i]);
        EXPECT_EQ(f.text, lines[i]);
        EXPECT_EQ(p.length, static_cast<int>(lines[i].size()));      // as it arrived, no CR
        EXPECT_EQ(f.length, static_cast<int>(lines[i].size()) + 2);  // with its CR LF
        EXPECT_EQ(f.device, p.device);
        EXPECT_EQ(f.channel, p.channel);
        EXPECT_EQ(f.valuePos, p.valuePos);
        EXPECT_EQ(f.endsTick, p.device == 1 && p.channel == 0);
    }
    EXPECT_EQ(fromPort[3].device, 12);
    EXPECT_EQ(fromPort[3].channel, 1);
    EXPECT_EQ(fromPort[3].valuePos, 7);
    EXPECT_EQ(fromPort[4].channel, 0);
}

// While a file plays and the port streams, each consumer takes its own
// source: the output data display and the recording only the port's lines
// (byte for byte), the charts only the file's.
TEST_F(DataLineTest, APlayedFileIsNeitherShownNorRecorded) {
    h.openPort();
    const std::string recorded = dir.file("live.csv");
    startRecording(recorded);
    openForPlayback("played.csv", FileHeader('1', 8) + DataLines(4, 8));
    tick();
    h.send("D1,C1,+9.99999\rD1,C0,2\r");
    headless::RunPending();
    tick();
    tick();
    EXPECT_EQ(h.textVal(PANEL_OUTPUTDATA), "D1,C0,2");
    EXPECT_EQ(h.textVal(PANEL_TIMEDISPLAY), PeriodTime(1));
    EXPECT_EQ(streamSampleRate, 8);
    h.menu(MENUBAR_FILE_STOP);
    EXPECT_EQ(Body(ReadAll(recorded)), "D1,C1,+9.99999\r\nD1,C0,2\r\n");
}

// A line the recording cannot write is already in the output data display and
// on the charts when the popup tells the user: the recording is the last
// consumer.
TEST_F(DataLineTest, AFailedRecordingIsToldAfterTheLineIsShownAndPlotted) {
    h.openPort();
    ChartStateToChange().plotSource = 0;
    headless::FailWritesFrom(9);  // the header's eight lines pass, the first data line fails
    startRecording(dir.file("full.csv"));
    ASSERT_EQ(recordingOn, 1);
    std::string shown;
    int rate = -1;
    headless::WhilePopupOpen([&] {
        shown = h.textVal(PANEL_OUTPUTDATA);
        rate = h.intVal(PANEL_STREAMSAMPLERATE);
    });
    h.send("D1,C0,16\r");
    headless::RunPending();
    headless::FailWritesFrom(0);
    EXPECT_EQ(recordingOn, 0);
    EXPECT_EQ(messagePopups(), 1);
    EXPECT_EQ(shown, "D1,C0,16");
    EXPECT_EQ(rate, 16);
}

}  // namespace
}  // namespace files_test
