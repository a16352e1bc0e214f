// Start-up and ending of the program on the headless face.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "charts/chart_state.h"
#include "files/files_state_owner.h"
#include "platform/model/model.h"
#include "platform/resource.h"
#include "tests/harness/harness.h"
#include "tests/platform_small_panel.h"

namespace {

// With no settings the default harness gets the same start-up geometry (1843 x 1026 at 30, 36)
// that the settings-store tests expect whenever a kept window is rejected. This test also checks
// that start-up fills waveNumber and xAxisInSeconds.
TEST(Startup, MainPanelIsSizedToTheScreen) {
    KelvaraHarness h;  // 1920 x 1080
    ASSERT_GT(h.panel(), 0);
    int width = 0, height = 0, top = 0, left = 0;
    GetPanelAttribute(h.panel(), ATTR_WIDTH, &width);
    GetPanelAttribute(h.panel(), ATTR_HEIGHT, &height);
    GetPanelAttribute(h.panel(), ATTR_TOP, &top);
    GetPanelAttribute(h.panel(), ATTR_LEFT, &left);
    EXPECT_EQ(width, 1843);
    EXPECT_EQ(height, 1026);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(left, 36);
    EXPECT_DOUBLE_EQ(waveNumber[0], 1.2566370614359172);
    EXPECT_EQ(xAxisInSeconds, 1);
}

// Runs twice: once with a path that does not exist and once with a file that exists but does not
// parse. Each time start-up must return a negative value, print "cannot load Kelvara.uir" with the
// path on stderr, and leave no panel in the model.
TEST(Startup, AMissingOrBrokenResourceStopsStartUpWithTheReason) {
    // The text opens a JSON object and stops, so the file is found but cannot be parsed.
    const std::string broken = small::WriteTempFile("Kelvara.uir", "{\"format\": ");
    for (const std::string& path : {std::string("/nonexistent/Kelvara.uir"), broken}) {
        SCOPED_TRACE(path);
        // Each pass needs a fresh headless face, so that the model's panel list starts empty and
        // the empty check is meaningful.
        headless::Use();
        OverrideResourceFile("Kelvara.uir", path.c_str());
        char program[] = "kelvara";
        char* argv[] = {program, nullptr};
        testing::internal::CaptureStderr();
        EXPECT_LT(PrepareMainPanel(1, argv), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot load Kelvara.uir"), std::string::npos) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_TRUE(model::Panels().empty());
    }
    // Clears the override so that later tests load the real resource and not the broken one left
    // from the second pass.
    OverrideResourceFile("Kelvara.uir", nullptr);
}

// Watches, while the program waits, that the playback flag is already clear
// and the playback file still open.
struct PlaybackWatcher : headless::FarEnd {
    // Simulated time of the single check. It is set to 0 once the check has run, so Poll fires
    // only once.
    double at = 0.3;
    bool sawFlagClearAndFileOpen = false;
    void Receive(const std::string&, double) override {}
    std::string Poll(double now) override {
        if (at > 0 && now >= at) {
            // A zero return from SetFilePtr shows the playback handle is still valid, so the flag
            // was cleared before the file was closed.
            sawFlagClearAndFileOpen = playbackFileOpen == 0 && SetFilePtr(playbackFile, 0, 0) == 0;
            at = 0;
        }
        return {};
    }
    // Reports no further event once the check has run, so the watcher no longer sets the pace of
    // the headless clock.
    double NextEventTime(double) override { return at > 0 ? at : 1e300; }
};

// The close box and File > Exit must take the same path. Both open files are closed after a 0.6 s
// wait, the playback flag is cleared first, recordingOn is left as it was, and Quit is called
// once.
TEST(Startup, CloseBoxAndExitItemCloseBothFilesThenQuit) {
    for (const bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "File > Exit" : "close box");
        KelvaraHarness h;
        const std::string folder = testing::TempDir();
        FilesStateToChange().playbackFile =
            CVI_OpenFile((folder + "played.csv").c_str(), VAL_READ_WRITE, VAL_TRUNCATE, VAL_BINARY);
        FilesStateToChange().recordingFile = CVI_OpenFile((folder + "recorded.csv").c_str(),
                                                          VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_BINARY);
        ASSERT_GT(playbackFile, 0);
        ASSERT_GT(recordingFile, 0);
        FilesStateToChange().playbackFileOpen = 1;
        FilesStateToChange().recordingOn = 1;
        PlaybackWatcher watcher;
        // The watcher is a local object, so it is detached again at the end of each pass before it
        // goes out of scope.
        headless::AttachFarEnd(9, &watcher);
        const double start = headless::Now();

        EXPECT_EQ(viaMenu ? h.menu(MENUBAR_FILE_EXIT) : h.close(), 0);

        EXPECT_TRUE(watcher.sawFlagClearAndFileOpen);
        // The 0.6 s of headless time spent waiting is what lets the watcher's 0.3 s check run in
        // the middle of the ending.
        EXPECT_DOUBLE_EQ(headless::Now() - start, 0.6);
        // A write that fails is how the test sees that a handle has been closed.
        EXPECT_LT(CVI_WriteFile(playbackFile, "x", 1), 0);  // closed
        EXPECT_LT(CVI_WriteFile(recordingFile, "x", 1), 0);
        EXPECT_EQ(playbackFileOpen, 0);
        EXPECT_EQ(recordingOn, 1);  // left as it was
        EXPECT_EQ(headless::QuitCalls(), 1);
        headless::AttachFarEnd(9, nullptr);
    }
}

// With no file open the clock stays at 0, so the ending does not wait.
TEST(Startup, EndingWithNoFileOpenJustQuits) {
    KelvaraHarness h;
    EXPECT_EQ(h.close(), 0);
    EXPECT_EQ(headless::Now(), 0.0);
    EXPECT_EQ(headless::QuitCalls(), 1);
}

// The menu check mark and the panel's scale-on-resize attribute must flip together, and two
// toggles must bring both back to their start.
TEST(Startup, ScaleContentsToggledTwiceReturnsToItsStart) {
    KelvaraHarness h;
    int scale = 0;
    GetPanelAttribute(h.panel(), ATTR_SCALE_CONTENTS_ON_RESIZE, &scale);
    const bool checked = h.menuChecked(MENUBAR_VIEW_SCALE);
    const int startScale = scale;

    h.menu(MENUBAR_VIEW_SCALE);
    GetPanelAttribute(h.panel(), ATTR_SCALE_CONTENTS_ON_RESIZE, &scale);
    EXPECT_NE(h.menuChecked(MENUBAR_VIEW_SCALE), checked);
    EXPECT_EQ(scale, h.menuChecked(MENUBAR_VIEW_SCALE) ? 1 : 0);

    h.menu(MENUBAR_VIEW_SCALE);
    GetPanelAttribute(h.panel(), ATTR_SCALE_CONTENTS_ON_RESIZE, &scale);
    EXPECT_EQ(h.menuChecked(MENUBAR_VIEW_SCALE), checked);
    EXPECT_EQ(scale, startScale);
}

}  // namespace
