// One truth about the link: the status text, its colour, the light beside it
// and the line that says why agree at every moment, while a popup is open too,
// and a port that hangs up shows at once (on the virtual clock).
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kPort = KelvaraHarness::kPort;

// The status, its colour, its light and the line beside it say one thing.
void ExpectAgreement(const KelvaraHarness& h, const std::string& when) {
    SCOPED_TRACE(when);
    const std::string status = h.textVal(PANEL_STATUS);
    ASSERT_TRUE(status == "Connected" || status == "Not Connected") << status;
    const bool connected = status == "Connected";
    EXPECT_EQ(h.textColor(PANEL_STATUS), connected ? VAL_GREEN : VAL_RED);
    EXPECT_EQ(h.dimmed(PANEL_LINKLED), !connected) << "the light beside the status";
    const std::string line = h.textVal(PANEL_LINKREASON);
    const bool lineSaysConnected =
        line.rfind("Connected on ", 0) == 0 || line.rfind("Up loading a file", 0) == 0;
    EXPECT_EQ(lineSaysConnected, connected) << status << " beside \"" << line << "\"";
}

// Runs the clock in steps of 50 ms, checking at each.
void RunChecking(KelvaraHarness& h, double seconds, const std::string& what) {
    for (double t = 0; t < seconds; t += 0.05) {
        h.advance(0.05);
        ExpectAgreement(h, what + " at +" + std::to_string(t));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(LinkStatus, TheStatusItsLightAndTheLineAgreeAtEveryMoment) {
    KelvaraHarness h;
    sim::Engine& sim = h.attachSimulator();
    ExpectAgreement(h, "no port");
    h.openPort();
    ExpectAgreement(h, "port chosen");
    RunChecking(h, 4.0, "connecting");
    ASSERT_EQ(h.textVal(PANEL_STATUS), "Connected");

    h.commit(PANEL_RESCAN);
    ExpectAgreement(h, "re-scan pressed");
    RunChecking(h, 4.0, "reading again");

    headless::AttachFarEnd(kPort, nullptr);  // the instrument falls silent
    RunChecking(h, 14.0, "silent instrument");
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");

    h.attachSimulator();
    headless::VanishPort(kPort, true);  // unplugged
    RunChecking(h, 3.0, "unplugged");
    headless::VanishPort(kPort, false);
    RunChecking(h, 16.0, "plugged in again");
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Connected");
    (void)sim;
}

// A port that hangs up is shown lost at once, without a tick or a write: the
// status, its light, the line, and the configuration dimmed as it waits.
TEST(LinkStatus, APortThatHangsUpShowsAtOnce) {
    KelvaraHarness h;
    h.attachSimulator();
    h.openPort();
    for (int i = 0; i < 100 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.05);
    ASSERT_EQ(h.textVal(PANEL_STATUS), "Connected");
    h.written();
    const double before = headless::Now();
    headless::VanishPort(kPort, true);
    headless::RunPending();
    EXPECT_EQ(headless::Now(), before);
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
    EXPECT_TRUE(h.dimmed(PANEL_LINKLED));
    EXPECT_TRUE(h.dimmed(PANEL_SAMPLERATE));
    EXPECT_EQ(h.textVal(PANEL_LINKREASON).rfind("Lost the instrument on ttyS2", 0), 0u);
    EXPECT_EQ(h.written(), "");
    // Back again: the supervisor's reopen finds it and reads the configuration.
    headless::VanishPort(kPort, false);
    for (int i = 0; i < 300 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.05);
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Connected");
}

// The upload's failure popup opens right after the transfer gave the link
// back: behind it the panel already shows the link as it is, not a green
// "Connected" left from before the upload.
TEST(LinkStatus, BehindAPopupThePanelShowsTheLinkAsItIs) {
    KelvaraHarness h;
    h.attachSimulator();
    h.openPort();
    for (int i = 0; i < 100 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.05);
    ASSERT_EQ(h.textVal(PANEL_STATUS), "Connected");
    ASSERT_FALSE(h.dimmed(PANEL_UPLOADFILE));
    SetCtrlVal(h.panel(), PANEL_UPLOADFILENUMBER, 1);

    bool checkedInside = false;
    // The instrument goes while the user picks the file; the transfer then
    // fails and says so in a popup.
    const TempDir dir("kelvara-link-status");  // nothing left there by an earlier run
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, dir.file("link_status_upload.csv"));
    headless::WhilePopupOpen([&] {
        headless::VanishPort(kPort, true);
        headless::WhilePopupOpen([&] {
            checkedInside = true;
            ExpectAgreement(h, "inside the upload's failure popup");
            EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
        });
    });
    h.commit(PANEL_UPLOADFILE, 1);
    h.advance(10.0);
    EXPECT_TRUE(checkedInside);
    ASSERT_FALSE(headless::Popups().empty());
    EXPECT_EQ(headless::Popups().back().title, "UP LOAD FILE");
    ExpectAgreement(h, "after the popup");
}

}  // namespace
