// End to end over a pseudo-terminal with kelvara-sim and the Qt face: a
// recorded stretch of a 32 Hz, 4-device stream equals what the simulator sent;
// uploads (clean, with damaged blocks, with a stall) equal the card's files
// byte for byte and play back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panel_callbacks.h"
#include "charts/chart_state_owner.h"
#include "files/files_state.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "tests/qt/e2e_fixture.h"
#include "ui/kelvara_ids.h"

namespace {

using e2e::ReadAll;
using e2e::Simulator;

class FilesEndToEnd : public e2e::EndToEndTest {
protected:
    // Blocks for up to 30 s, pumping events, until linkState reaches 4, which this test treats as
    // connected; a failed assert ends only this helper, so callers continue.
    void connect(const std::string& device) {
        choosePort(device);
        ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "no connection";
    }
    // Stores the value first, then calls the handler with EVENT_COMMIT, so a handler reading the
    // control sees the new value, as after a user click.
    void commitToggle(int control, int value, CtrlCallbackPtr callback) {
        SetCtrlVal(panel, control, value);
        callback(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    }

    // Answers each file dialog with its current path, so every save or open in these tests lands
    // on the file the test names.
    e2e::PopupAnswerer popups;
};

TEST_F(FilesEndToEnd, RecordingHoldsExactlyTheStreamedLines) {
    const std::string log = file("wire.log");
    Simulator sim({"--rate", "32", "--external", "1", "--stream", "--log", log});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());

    popups.path = file("recorded.csv");
    // The save dialog is answered with recorded.csv, and recording should then be on.
    SaveOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_SAVE, nullptr, panel);
    ASSERT_EQ(recordingOn, 1);
    Pump(3000);
    StopOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_STOP, nullptr, panel);

    // rfind with position 0 tests only for a prefix, so this checks that the file starts with the
    // header.
    EXPECT_EQ(ReadAll(popups.path).rfind(" Kelvara Ver,", 0), 0u);
    std::vector<std::string> lines;
    ASSERT_TRUE(e2e::RecordedLines(popups.path, &lines))
        << "a header, then lines ending with CR LF";
    // 32 × 4 × 2 = 256 lines is two seconds' worth, a margin under the three seconds pumped.
    ASSERT_GT(lines.size(), 32u * 4 * 2) << "about three seconds of 32 Hz, four devices";

    Pump(500);  // the log catches up
    const std::vector<std::string> sent = e2e::SentDataLines(log);
    bool found = false;
    // Slides the recording along the sent lines: with 300 recorded and 1000 sent, starts 0 to 700
    // are tried, and the bound keeps every comparison inside sent.
    for (size_t i = 0; i + lines.size() <= sent.size() && !found; ++i)
        found = std::equal(lines.begin(), lines.end(), sent.begin() + i);
    EXPECT_TRUE(found) << "the recording is not a run of the lines sent (" << lines.size()
                       << " recorded, " << sent.size() << " sent)";
}

TEST_F(FilesEndToEnd, UploadsEqualTheCardsFilesAndPlayBack) {
    const std::string clock = "2026-03-05T07:04:09";
    // The reference engine below gets the same range, clock and file count, so its card files
    // match those the simulator serves.
    Simulator sim({"--no-pace", "--range", "3", "--files", "3", "--clock", clock});
    ASSERT_FALSE(sim.device().empty());

    // The simulator's own copies: an engine set up as kelvara-sim is.
    sim::Config config;
    config.pressureRange = 3;
    config.clockStart = clock;
    config.preloadedFiles = 3;
    sim::Engine reference(config);
    reference.poll(0.0);
    connect(sim.device());

    struct Case {
        const char* what;
        int number;
        std::vector<std::string> faults;
    };
    for (const Case& c :
         {Case{"clean", 1, {}},
          Case{"damaged blocks", 2, {"fault badblock=2,9,40", "fault badblock-repeat=3"}},
          Case{"stalled block", 1, {"fault stall=3", "fault stall-block=5"}}}) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's faults, so each case runs with only its own.
        sim.command("clear all");
        for (const auto& f : c.faults) sim.command(f);
        Pump(200);
        // The first letter keeps names distinct where numbers repeat: upload-1c.csv,
        // upload-2d.csv, upload-1s.csv.
        popups.path = file(std::string("upload-") + std::to_string(c.number) + c.what[0] + ".csv");
        SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, c.number);
        commitToggle(PANEL_UPLOADFILE, 1, UpLoadFile);
        ASSERT_TRUE(Pump(5000, [] { return upLoad.upLoadFileOpen == 1; }))
            << "the transfer did not start";
        // The toggle falling back to 0 marks the end; the 120 s allowance leaves room for the
        // stall.
        ASSERT_TRUE(Pump(120000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
            << "the transfer did not end";
        const std::string* original = sim::FindFile(reference.state(), c.number);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(ReadAll(popups.path), *original);
        // The next case may start only after the link is back.
        ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "the link did not come back";
    }

    // The last copy plays back with the instrument's range code.
    ChartStateToChange().plotSource = 1;
    ChartStateToChange().rawPlotOn = 1;
    // The dialog reopens the last upload, upload-1s.csv, so both range values should read 3.
    Openfile(GetPanelMenuBar(panel), MENUBAR_FILE_OPEN, nullptr, panel);
    EXPECT_EQ(filePressureRange, 3);
    EXPECT_EQ(pressureRange, 3);
    SetCtrlVal(panel, PANEL_SELECTFILESPEED, 64);
    SelectFileSpeed(panel, PANEL_SELECTFILESPEED, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(Pump(60000, [] { return playback.playbackEnd == 1; }))
        << "playback did not reach the end";
    std::string time;
    GetCtrlVal(panel, PANEL_TIMEDISPLAY, &time);
    // A shown time has eight characters, such as 07:04:09.
    EXPECT_EQ(time.size(), 8u);
}

}  // namespace
