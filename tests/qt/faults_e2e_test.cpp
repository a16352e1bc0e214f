// The program on the Qt face (offscreen) against kelvara-sim over a
// pseudo-terminal, one fault at a time: what the user sees (status text and
// colour, controls dimmed or enabled, upload progress and path, popups) and
// what reaches the disk.
//
// Every wait is for a condition with a generous limit; the quiet stretches in
// which the program's CPU time is measured run the event loop blocking, as
// the program does, so the test's own loop does not count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "charts/chart_state.h"
#include "files/files_state.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "tests/qt/e2e_fixture.h"
#include "ui/kelvara_ids.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x009900;

// Runs the event loop for `seconds`, blocking while nothing happens.
void RunFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// What a recording of the stream must hold for each line the simulator sent:
// the program reads at most 25 characters up to a CR, so an over-long data
// line arrives as its first 25 characters (the rest does not start with "D"
// and is no data line); a line behind noise does not start with "D" either.
std::vector<std::string> AsReceived(const std::vector<std::string>& sent) {
    std::vector<std::string> lines;
    for (const auto& s : sent)
        if (s.rfind("\\x", 0) != 0) lines.push_back(s.substr(0, 25));
    return lines;
}

// Where `part` stands in `whole` as a contiguous run, or npos.
size_t RunAt(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    if (part.empty()) return 0;
    for (size_t i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + i)) return i;
    return std::string::npos;
}

// File `number` of the card of a kelvara-sim started with --clock `clock`:
// an engine set up as it is makes the same preloaded files.
std::string CardFile(const std::string& clock, int number) {
    sim::Config config;
    config.clockStart = clock;
    sim::Engine reference(config);
    reference.poll(0.0);
    const std::string* file = sim::FindFile(reference.state(), number);
    return file ? *file : std::string();
}

class FaultsEndToEnd : public e2e::EndToEndTest {
protected:
    void TearDown() override {
        if (recordingOn)
            StopOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_STOP, nullptr, panel);
        EndToEndTest::TearDown();
    }

    // The user picks the device in the port selector; the link comes up.
    void connect(const std::string& device, int ms = 60000) {
        choosePort(device);
        ASSERT_TRUE(Pump(ms, [this] { return connected(); })) << status();
    }
    std::string text(int control) const {
        std::string value;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    int attr(int control, CtrlAttribute a) const {
        int v = 0;
        GetCtrlAttribute(panel, control, a, &v);
        return v;
    }
    // "Connected" in green, the configuration shown, re-scan at hand.
    bool connected() const {
        return status() == "Connected" && attr(PANEL_STATUS, ATTR_TEXT_COLOR) == kGreen &&
               !dimmed(PANEL_SAMPLERATE) && attr(PANEL_RESCAN, ATTR_VISIBLE) != 0;
    }
    // "Not Connected" in red, the configuration dimmed, no re-scan.
    bool notConnected() const {
        return status() == "Not Connected" && attr(PANEL_STATUS, ATTR_TEXT_COLOR) == kRed &&
               dimmed(PANEL_SAMPLERATE) && dimmed(PANEL_PARTNUMBER) &&
               attr(PANEL_RESCAN, ATTR_VISIBLE) == 0;
    }
    void startRecording(const std::string& path) {
        popups.path = path;
        SaveOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_SAVE, nullptr, panel);
        ASSERT_EQ(recordingOn, 1);
    }
    void stopRecording() {
        StopOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_STOP, nullptr, panel);
    }
    // Waits until the recording holds at least `lines` data lines.
    bool recordingReaches(size_t lines, int ms) {
        return Pump(ms, [&] {
            std::vector<std::string> got;
            e2e::RecordedLines(popups.path, &got);
            return got.size() >= lines;
        });
    }
    // CPU seconds the program spends over a quiet stretch of `seconds`.
    double cpuOver(double seconds) {
        const double before = e2e::CpuSeconds();
        RunFor(seconds);
        return e2e::CpuSeconds() - before;
    }

    e2e::PopupAnswerer popups;
};

// Silence: the link is lost, the configuration dimmed, the port reopened
// again and again without spinning; when the instrument speaks again the
// link comes back by itself.
TEST_F(FaultsEndToEnd, SilenceLosesTheLinkQuietlyAndItComesBack) {
    e2e::Simulator sim({"--no-pace", "--rate", "1"});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());

    sim.command("fault silence");
    ASSERT_TRUE(Pump(60000, [this] { return notConnected(); })) << status();
    const double cpu = cpuOver(6.0);
    EXPECT_LT(cpu, 1.5) << "the program spins while the instrument is silent";
    EXPECT_TRUE(notConnected());
    RecordProperty("cpu_seconds_in_6s_of_silence", std::to_string(cpu));

    sim.command("clear silence");
    EXPECT_TRUE(Pump(60000, [this] { return connected(); })) << status();
}

// Dropped replies and "E" lines from the first command on: the retries carry
// the configuration read through (within the four retries a read may use:
// more frequent faults make it start over again and again, as it should),
// and the panel shows the instrument's values.
TEST_F(FaultsEndToEnd, DroppedRepliesAndErrorLinesAreRetriedThrough) {
    e2e::Simulator sim({"--no-pace", "--rate", "2", "--fault", "drop=11", "--fault", "error=13"});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device(), 120000);
    EXPECT_EQ(text(PANEL_FIRMWAREVERSION), "3.07");
    EXPECT_EQ(text(PANEL_SERIALNUMBER), "KV10457");
    EXPECT_EQ(intVal(PANEL_SAMPLERATE), 2);
    // Still connected through a stretch of probes that are dropped or refused
    // now and then.
    const double cpu = cpuOver(8.0);
    EXPECT_LT(cpu, 2.0);
    sim.command("clear all");
    EXPECT_TRUE(Pump(60000, [this] { return connected(); })) << status();
}

// A refused setting: the instrument echoes the value it kept, the control
// stays dimmed (it did not take the new value), nothing is re-sent, and the
// link stays up.
TEST_F(FaultsEndToEnd, RefusedSettingStaysDimmedAndIsNotResent) {
    const std::string log = file("wire.log");
    e2e::Simulator sim({"--no-pace", "--rate", "1", "--log", log});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());
    const int interval = intVal(PANEL_BURSTINTERVAL);
    sim.command("fault refuse");
    Pump(300);

    const int wanted = interval == 30 ? 40 : 30;
    SetCtrlVal(panel, PANEL_BURSTINTERVAL, wanted);
    BurstInterval(panel, PANEL_BURSTINTERVAL, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(Pump(30000, [] { return awaitingReply == 0; }));
    EXPECT_TRUE(dimmed(PANEL_BURSTINTERVAL));
    // A few ticks later: no re-send, still connected.
    Pump(4000);
    const std::string wire = e2e::ReadAll(log);
    const std::string command = "RX WI," + std::to_string(wanted);
    size_t sent = 0;
    for (size_t at = wire.find(command); at != std::string::npos; at = wire.find(command, at + 1))
        ++sent;
    EXPECT_EQ(sent, 1u);
    EXPECT_NE(wire.find("TX $WI," + std::to_string(interval)), std::string::npos);
    EXPECT_EQ(status(), "Connected");
    EXPECT_TRUE(popups.messages.empty());
}

// Noise and over-long lines in a paced 8 Hz stream while recording: the
// recording is exactly the data lines as they arrived, none lost, none made up.
TEST_F(FaultsEndToEnd, RecordingKeepsEveryLineThroughNoiseAndOverLongLines) {
    const std::string log = file("wire.log");
    e2e::Simulator sim(
        {"--rate", "8", "--stream", "--log", log, "--fault", "noise=3", "--fault", "longline=4"});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());
    startRecording(file("noisy.csv"));
    ASSERT_TRUE(recordingReaches(8 * 4 * 3, 60000));
    stopRecording();
    EXPECT_EQ(status(), "Connected");

    std::vector<std::string> recorded;
    ASSERT_TRUE(e2e::RecordedLines(popups.path, &recorded)) << "a line without its CR LF";
    Pump(500);  // the log catches up
    const std::vector<std::string> expected = AsReceived(e2e::SentDataLines(log));
    EXPECT_NE(RunAt(recorded, expected), std::string::npos)
        << "the recording (" << recorded.size() << " lines) is not a run of the " << expected.size()
        << " lines that arrived";
    const bool sawLong = std::any_of(recorded.begin(), recorded.end(),
                                     [](const std::string& l) { return l.size() == 25; });
    EXPECT_TRUE(sawLong) << "no over-long line was recorded";
}

// The instrument hangs up in the middle of the stream and comes back on the
// same path: the link is lost and found again, and the recording, still on,
// holds the lines of both sessions in order (a line cut by the hang-up as far
// as it arrived).
TEST_F(FaultsEndToEnd, HangUpMidStreamAndBackOnTheSamePath) {
    const std::string link = file("instrument");
    const std::string log1 = file("wire1.log"), log2 = file("wire2.log");
    auto first = std::make_unique<e2e::Simulator>(
        std::vector<std::string>{"--link", link, "--rate", "4", "--stream", "--log", log1});
    ASSERT_FALSE(first->device().empty());
    connect(link);
    startRecording(file("across.csv"));
    ASSERT_TRUE(recordingReaches(4 * 3 * 2, 60000));

    first->stop();
    ASSERT_TRUE(Pump(60000, [this] { return notConnected(); })) << status();
    const double cpu = cpuOver(5.0);
    EXPECT_LT(cpu, 1.5) << "the program spins while the instrument is away";
    EXPECT_EQ(recordingOn, 1);
    std::vector<std::string> before;
    e2e::RecordedLines(popups.path, &before);

    e2e::Simulator second({"--link", link, "--rate", "4", "--stream", "--log", log2});
    ASSERT_FALSE(second.device().empty());
    ASSERT_TRUE(Pump(90000, [this] { return connected(); })) << status();
    ASSERT_TRUE(recordingReaches(before.size() + 4 * 3 * 2, 60000));
    stopRecording();

    std::vector<std::string> recorded;
    ASSERT_TRUE(e2e::RecordedLines(popups.path, &recorded));
    const std::vector<std::string> sent1 = AsReceived(e2e::SentDataLines(log1));
    Pump(500);
    const std::vector<std::string> sent2 = AsReceived(e2e::SentDataLines(log2));
    // The first session's lines: a run of what it sent, the last possibly cut.
    std::vector<std::string> head(recorded.begin(), recorded.begin() + before.size());
    std::vector<std::string> whole(head.begin(), head.end() - 1);
    const size_t at = RunAt(whole, sent1);
    ASSERT_NE(at, std::string::npos) << "the first session's lines are not what it sent";
    ASSERT_LT(at + whole.size(), sent1.size() + 1);
    if (at + whole.size() < sent1.size()) {
        EXPECT_EQ(sent1[at + whole.size()].rfind(head.back(), 0), 0u)
            << "the last line before the hang-up is not the start of the next line sent";
    }
    // The second session's lines follow, a run of what it sent.
    std::vector<std::string> tail(recorded.begin() + before.size(), recorded.end());
    EXPECT_NE(RunAt(tail, sent2), std::string::npos)
        << "the second session's lines are not what it sent";
}

// The instrument hangs up in the middle of an upload: the transfer ends by
// the watchdog, the configuration is read again once the instrument is back,
// and what reached the disk is the start of the instrument's file, never
// shown as complete.
TEST_F(FaultsEndToEnd, HangUpMidUploadEndsTheTransferWithoutClaimingIt) {
    const std::string link = file("instrument");
    const std::string clock = "2026-03-05T07:04:09";
    auto first = std::make_unique<e2e::Simulator>(
        std::vector<std::string>{"--link", link, "--files", "3", "--clock", clock});
    ASSERT_FALSE(first->device().empty());
    const std::string wanted = CardFile(clock, 2);
    ASSERT_FALSE(wanted.empty());
    const std::string* original = &wanted;
    connect(link);

    popups.path = file("upload2.csv");
    SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, 2);
    SetCtrlVal(panel, PANEL_UPLOADFILE, 1);
    UpLoadFile(panel, PANEL_UPLOADFILE, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(Pump(60000, [] {
        return upLoad.upLoadFileOpen == 1 && upLoad.upLoadDataBytes > 20000;
    })) << "the transfer did not get going";
    EXPECT_TRUE(dimmed(PANEL_SAMPLERATE));
    EXPECT_TRUE(dimmed(PANEL_RESCAN));
    first->stop();

    ASSERT_TRUE(Pump(60000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
        << "the transfer did not end";
    EXPECT_EQ(upLoad.upLoadFileOpen, 0);
    const std::string progress = text(PANEL_UPLOADPROGRESS);
    EXPECT_EQ(progress.find("100"), std::string::npos) << progress;
    const std::string copy = e2e::ReadAll(popups.path + ".partial");
    EXPECT_FALSE(std::filesystem::exists(popups.path))
        << "an incomplete copy under the chosen name";
    EXPECT_LT(copy.size(), original->size());
    EXPECT_EQ(original->compare(0, copy.size(), copy), 0)
        << "the part that arrived is not the file's start";
    ASSERT_TRUE(Pump(30000, [this] { return notConnected(); })) << status();

    e2e::Simulator second({"--link", link, "--files", "3", "--clock", clock, "--no-pace"});
    ASSERT_FALSE(second.device().empty());
    ASSERT_TRUE(Pump(90000, [this] { return connected(); })) << status();
    EXPECT_FALSE(dimmed(PANEL_UPLOADFILE));
}

// Upload blocks that stay corrupted beyond the five sendings the program
// tries, and a block stalled past the watchdog's patience: the transfer ends
// and the copy is never taken for the file.
TEST_F(FaultsEndToEnd, UploadThatCannotSucceedEndsAndIsNotShownComplete) {
    const std::string clock = "2026-03-05T07:04:09";
    e2e::Simulator sim({"--no-pace", "--files", "3", "--clock", clock});
    ASSERT_FALSE(sim.device().empty());
    const std::string wanted = CardFile(clock, 1);
    ASSERT_FALSE(wanted.empty());
    const std::string* original = &wanted;
    connect(sim.device());

    struct Case {
        const char* what;
        std::vector<std::string> faults;
    };
    for (const Case& c :
         {Case{"a block bad on every sending", {"fault badblock=3", "fault badblock-repeat=99"}},
          Case{"a block stalled for a minute", {"fault stall=60", "fault stall-block=4"}}}) {
        SCOPED_TRACE(c.what);
        sim.command("clear all");
        for (const auto& f : c.faults) sim.command(f);
        Pump(300);
        popups.path =
            file("upload-" + std::to_string(c.faults.size()) + c.faults[1].substr(6, 5) + ".csv");
        SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, 1);
        SetCtrlVal(panel, PANEL_UPLOADFILE, 1);
        UpLoadFile(panel, PANEL_UPLOADFILE, EVENT_COMMIT, nullptr, 0, 0);
        ASSERT_TRUE(Pump(30000, [] { return upLoad.upLoadFileOpen == 1; }))
            << "the transfer did not start";
        ASSERT_TRUE(Pump(90000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
            << "the transfer did not end";
        EXPECT_EQ(text(PANEL_UPLOADPROGRESS).find("100"), std::string::npos);
        const std::string copy = e2e::ReadAll(popups.path + ".partial");
        EXPECT_FALSE(std::filesystem::exists(popups.path))
            << "an incomplete copy under the chosen name";
        EXPECT_NE(copy, *original);
        EXPECT_EQ(original->compare(0, copy.size(), copy), 0);
        sim.command("clear all");
        ASSERT_TRUE(Pump(90000, [this] { return connected(); })) << status();
    }
}

// The real-time soak (scripts/soak.sh; disabled in ordinary runs): the paced
// simulator streams 8 Hz with one external sensor for KELVARA_SOAK_MINUTES
// (30 unless set) while both charts plot and a recording runs. Resident
// memory stays within 5 % of what it was once warmed up, and the recording is
// exactly the lines sent.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(FaultsEndToEnd, DISABLED_RealTimeSoak) {
    const char* setting = std::getenv("KELVARA_SOAK_MINUTES");
    const double minutes = setting ? std::atof(setting) : 30.0;
    const std::string log = file("wire.log");
    e2e::Simulator sim({"--rate", "8", "--external", "1", "--stream", "--log", log});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());
    for (int control : {PANEL_RAWSTARTSTOP, PANEL_PROCESSEDSTARTSTOP}) {
        SetCtrlVal(panel, control, 1);
        if (control == PANEL_RAWSTARTSTOP)
            RawStartStop(panel, control, EVENT_COMMIT, nullptr, 0, 0);
        else ProcessedStartStop(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    }
    ASSERT_EQ(rawPlotOn, 1);
    startRecording(file("soak.csv"));

    // Warm-up: a tenth of the run, at least a minute; then the baseline.
    const double warmUp = std::max(60.0, minutes * 6.0);
    const double cpuStart = e2e::CpuSeconds();
    RunFor(warmUp);
    const long baseline = ResidentBytes();
    long highest = baseline;
    std::printf("soak: %.1f minutes, resident after %.0f s warm-up: %ld KiB\n", minutes, warmUp,
                baseline / 1024);
    std::fflush(stdout);
    for (double t = warmUp; t < minutes * 60.0; t += 60.0) {
        RunFor(std::min(60.0, minutes * 60.0 - t));
        const long now = ResidentBytes();
        highest = std::max(highest, now);
        std::printf("soak: minute %.1f resident %ld KiB status %s\n",
                    std::min(t + 60.0, minutes * 60.0) / 60.0, now / 1024, status().c_str());
        std::fflush(stdout);
        EXPECT_EQ(status(), "Connected");
    }
    const double cpu = e2e::CpuSeconds() - cpuStart;
    stopRecording();
    const long end = ResidentBytes();

    std::vector<std::string> recorded;
    ASSERT_TRUE(e2e::RecordedLines(popups.path, &recorded));
    Pump(500);
    const std::vector<std::string> sent = AsReceived(e2e::SentDataLines(log));
    const size_t at = RunAt(recorded, sent);
    std::printf(
        "soak: recorded %zu lines of %zu sent, resident baseline %ld KiB, highest %ld KiB, "
        "end %ld KiB, CPU %.1f s in %.0f s\n",
        recorded.size(), sent.size(), baseline / 1024, highest / 1024, end / 1024, cpu,
        minutes * 60.0);
    EXPECT_NE(at, std::string::npos) << "the recording is not a run of the lines sent";
    EXPECT_GT(recorded.size(), static_cast<size_t>(minutes * 60.0 * 8 * 3 * 0.9));
    EXPECT_LE(highest, baseline + baseline / 20) << "resident memory grew more than 5 %";
}

}  // namespace
