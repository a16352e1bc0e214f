// Values kept between runs: the store itself on the headless face, and what
// the program keeps in it (window, autoscale of each chart, the last port).
#include <gtest/gtest.h>

#include "app/startup.h"
#include "link/link.h"
#include "platform/model/face_interface.h"
#include "tests/harness/harness.h"

namespace {

TEST(SettingsStore, RoundTripAndWholeNumbersOnly) {
    KelvaraHarness h;
    std::string text;
    int value = 0;
    EXPECT_EQ(GetStoredSetting("a/b", &text), -1) << "nothing kept yet";
    ASSERT_EQ(SetStoredSetting("a/b", "some text"), 0);
    EXPECT_EQ(GetStoredSetting("a/b", &text), 0);
    EXPECT_EQ(text, "some text");
    ASSERT_EQ(SetStoredInt("n", -42), 0);
    EXPECT_EQ(GetStoredInt("n", &value), 0);
    EXPECT_EQ(value, -42);
    // A file edited by hand: what is not a whole number in range reads as absent.
    for (const char* bad : {"", "12x", "abc", "99999999999", "1.5", " "}) {
        SetStoredSetting("n", bad);
        value = 7;
        EXPECT_EQ(GetStoredInt("n", &value), -1) << '"' << bad << '"';
        EXPECT_EQ(value, 7) << bad;
    }
    EXPECT_EQ(SetStoredSetting("", "x"), -1);
    EXPECT_EQ(SetStoredSetting(nullptr, "x"), -1);
    EXPECT_EQ(GetStoredSetting("a/b", nullptr), -1);
}

// The second run finds what the first kept.
std::map<std::string, std::string> FirstRun(const std::function<void(KelvaraHarness&)>& use) {
    {
        KelvaraHarness h;
        use(h);
    }  // the program ends: TearDownMainPanel keeps its values
    return headless::StoredSettings();
}

int PanelAttr(int panel, PanelAttribute attr) {
    int v = 0;
    GetPanelAttribute(panel, attr, &v);
    return v;
}

TEST(SettingsStore, WindowAndAutoscaleAreKeptBetweenRuns) {
    const auto kept = FirstRun([](KelvaraHarness& h) {
        // The user moves and resizes the window and switches autoscale on
        // for the processed chart.
        core::UserMovedPanel(h.panel(), 40, 60, 1500, 900);
        headless::ChartAutoscaleButton(h.panel(), PANEL_CHARTPROCESSEDDATA);
    });
    KelvaraHarness second(kept);
    EXPECT_EQ(PanelAttr(second.panel(), ATTR_TOP), 40);
    EXPECT_EQ(PanelAttr(second.panel(), ATTR_LEFT), 60);
    EXPECT_EQ(PanelAttr(second.panel(), ATTR_WIDTH), 1500);
    EXPECT_EQ(PanelAttr(second.panel(), ATTR_HEIGHT), 900);
    int on = -1;
    GetChartAttribute(second.panel(), PANEL_CHARTPROCESSEDDATA, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 1);
    GetChartAttribute(second.panel(), PANEL_CHARTRAWDATA, ATTR_CHART_AUTOSCALE, &on);
    EXPECT_EQ(on, 0);
}

// A kept window with the size of the screen it was kept on.
std::map<std::string, std::string> WithScreen(std::map<std::string, std::string> kept,
                                              const char* screenHeight = "1080",
                                              const char* screenWidth = "1920") {
    kept["window/screenHeight"] = screenHeight;
    kept["window/screenWidth"] = screenWidth;
    return kept;
}

// A window kept on a laptop's small screen comes back as it was there, and at
// a larger screen as the start-up geometry of that screen, not as a small one.
TEST(SettingsStore, AWindowKeptOnASmallScreenIsNotSmallOnALargerOne) {
    std::map<std::string, std::string> kept;
    {
        KelvaraHarness laptop(768, 1366, {});
        core::UserMovedPanel(laptop.panel(), 5, 8, 1300, 700);
    }
    kept = headless::StoredSettings();
    {
        KelvaraHarness again(768, 1366, kept);
        EXPECT_EQ(PanelAttr(again.panel(), ATTR_WIDTH), 1300);
        EXPECT_EQ(PanelAttr(again.panel(), ATTR_HEIGHT), 700);
    }
    KelvaraHarness monitor(1080, 1920, kept);
    EXPECT_EQ(PanelAttr(monitor.panel(), ATTR_WIDTH), 1843);
    EXPECT_EQ(PanelAttr(monitor.panel(), ATTR_HEIGHT), 1026);
}

TEST(SettingsStore, StartUpGeometryWithoutAKeptWindowOrOneTheScreenCannotHold) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> kept;
    } cases[] = {
        {"no settings file", {}},
        {"wider than the screen", WithScreen({{"window/height", "900"},
                                              {"window/width", "2500"},
                                              {"window/top", "0"},
                                              {"window/left", "0"}})},
        {"placed on a screen that is gone", WithScreen({{"window/height", "900"},
                                                        {"window/width", "1500"},
                                                        {"window/top", "10"},
                                                        {"window/left", "3000"}})},
        {"a part missing",
         WithScreen({{"window/height", "900"}, {"window/width", "1500"}, {"window/top", "10"}})},
        {"not a number", WithScreen({{"window/height", "big"},
                                     {"window/width", "1500"},
                                     {"window/top", "10"},
                                     {"window/left", "10"}})},
        {"kept without the size of its screen",
         {{"window/height", "700"},
          {"window/width", "1300"},
          {"window/top", "10"},
          {"window/left", "10"}}},
        {"kept on a smaller screen", WithScreen({{"window/height", "700"},
                                                 {"window/width", "1300"},
                                                 {"window/top", "10"},
                                                 {"window/left", "10"}},
                                                "768", "1366")},
    };
    for (const Case& c : cases) {
        KelvaraHarness h(c.kept);
        // The start-up geometry on a 1920 x 1080 screen.
        EXPECT_EQ(PanelAttr(h.panel(), ATTR_WIDTH), 1843) << c.what;
        EXPECT_EQ(PanelAttr(h.panel(), ATTR_HEIGHT), 1026) << c.what;
        EXPECT_EQ(PanelAttr(h.panel(), ATTR_TOP), 30) << c.what;
        EXPECT_EQ(PanelAttr(h.panel(), ATTR_LEFT), 36) << c.what;
    }
}

TEST(SettingsStore, TheLastPortIsOpenedAgainWhenTheSystemListsIt) {
    const auto kept = FirstRun([](KelvaraHarness& h) { h.openPort(); });
    EXPECT_EQ(kept.at("link/lastPort"), "/dev/ttyS2");

    {
        KelvaraHarness second(kept);
        EXPECT_EQ(comPort, 0) << "not listed at start: nothing opens";
        headless::AddPort("ttyS2 (COM3)", KelvaraHarness::kPort, "/dev/ttyS2");
        GetComPortList(second.panel());
        EXPECT_EQ(ReopenLastPort(second.panel()), 1);
        EXPECT_EQ(comPort, KelvaraHarness::kPort);
        EXPECT_EQ(second.intVal(PANEL_COMPORT), KelvaraHarness::kPort);
        EXPECT_TRUE(second.dimmed(PANEL_COMPORT));
    }

    // Held by another program: the selector goes back to "Select COM? port".
    KelvaraHarness third(kept);
    headless::AddPort("ttyS2 (COM3)", KelvaraHarness::kPort, "/dev/ttyS2");
    headless::HoldPort(KelvaraHarness::kPort, true);
    GetComPortList(third.panel());
    EXPECT_EQ(ReopenLastPort(third.panel()), 0);
    EXPECT_EQ(comPort, 0);
    EXPECT_EQ(third.intAttr(PANEL_COMPORT, ATTR_CTRL_INDEX), 0);
}

TEST(SettingsStore, APseudoTerminalIsNotKept) {
    const auto kept = FirstRun([](KelvaraHarness& h) {
        headless::AddPort("pts/4 (COM5)", 5, "/dev/pts/4");
        GetComPortList(h.panel());
        h.commit(PANEL_COMPORT, 5);
        ASSERT_EQ(comPort, 5);
    });
    EXPECT_EQ(kept.count("link/lastPort"), 0u) << "made anew by every run";
}

}  // namespace
