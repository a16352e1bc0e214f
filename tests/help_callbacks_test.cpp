// Every control explains itself: a right click shows its own help topic and
// does nothing else; the two help menu items show theirs when chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "base/help.h"
#include "tests/harness/harness.h"
#include "tests/help_expected.h"

namespace {

// The rows come from the KELVARA_CONTROLS X-macro, one id and name per control, and kMenuItems
// comes the same way from KELVARA_MENU_ITEMS. A control added to those lists therefore enters
// Snapshot with no change here.
const struct {
    int id;
    const char* name;
} kControls[] = {
#define HELP_TEST_CONTROL(id, name) {id, name},
    KELVARA_CONTROLS(HELP_TEST_CONTROL)
#undef HELP_TEST_CONTROL
};
const int kMenuItems[] = {
#define HELP_TEST_MENU(id, name) id,
    KELVARA_MENU_ITEMS(HELP_TEST_MENU)
#undef HELP_TEST_MENU
};

// Everything a callback could change: every control's value and looks, the
// menu, the timers, the shared state, the charts and the print log.
std::string Snapshot(const KelvaraHarness& h) {
    // The snapshot is compared only with another one taken in the same run, so exact formatting
    // does not matter, only that it is stable.
    std::ostringstream s;
    for (const auto& c : kControls) {
        std::string text;
        double number = 0;
        // Each control is read both as text and as a number, and both return codes are kept, so
        // the line stays comparable whatever type the control holds.
        int textRc = GetCtrlVal(h.panel(), c.id, &text);
        int numberRc = GetCtrlVal(h.panel(), c.id, &number);
        int enabled = 0;
        GetCtrlAttribute(h.panel(), c.id, ATTR_ENABLED, &enabled);
        s << c.name << ' ' << textRc << ':' << text << ' ' << numberRc << ':' << number << ' '
          << h.dimmed(c.id) << h.visible(c.id) << ' ' << h.textColor(c.id) << ' '
          << h.textAttr(c.id, ATTR_LABEL_TEXT) << ' ' << enabled << '\n';
    }
    for (int item : kMenuItems)
        s << item << ' ' << h.menuDimmed(item) << h.menuChecked(item) << '\n';
    // Program globals a callback could alter, written on one line so that any change makes the two
    // strings differ.
    s << comPort << ' ' << linkState << ' ' << lastCommand << ' ' << awaitingReply << ' '
      << retryCount << ' ' << dataLineSeen << ' ' << dataLineThisTick << ' ' << pressureRange << ' '
      << plotSource << ' ' << streamSampleRate << ' ' << rawPlotOn << ' ' << xAxisInSeconds << ' '
      << playbackFileOpen << ' ' << recordingOn << ' ' << upLoadFileSize << '\n';
    // One line for each of the four traces' wave period, sensor height and wave number.
    for (int i = 0; i < 4; ++i)
        s << wavePeriod[i] << ' ' << sensorHeight[i] << ' ' << waveNumber[i] << '\n';
    // Point and clear counts catch a callback that plotted on or cleared either chart.
    for (int chart : {PANEL_CHARTRAWDATA, PANEL_CHARTPROCESSEDDATA})
        s << headless::ChartPoints(h.panel(), chart).size() << ' '
          << headless::ChartClears(h.panel(), chart) << '\n';
    s << headless::PrintJobs().size() << ' ' << headless::WaitCursor() << ' '
      << headless::QuitCalls() << '\n';
    return s.str();
}

// A connected instrument, so that a right click that wrongly acted would send
// a command or change a value the instrument reported.
class HelpOnControls : public ::testing::Test {
protected:
    void SetUp() override {
        h.attachSimulator();
        h.openPort();
        // The virtual clock is stepped one second at a time, for at most 60 seconds, until
        // linkState reaches 4, the value the assertion below treats as connected.
        for (int s = 0; s < 60 && linkState != 4; ++s) h.advance(1.0);
        ASSERT_EQ(linkState, 4) << "the simulated instrument did not connect";
        // This drains the bytes sent while connecting and clears the popups, so later checks see
        // only what the test itself caused.
        h.written();
        headless::ClearPopups();
    }
    KelvaraHarness h;
};

TEST_F(HelpOnControls, EveryTopicIsShownByItsOwnControlsAndMenuItems) {
    // For every topic, each of its controls is right-clicked or each of its menu items is chosen.
    // Each such item must give exactly one message popup with that topic's title and text, and
    // must leave the snapshot and the serial line unchanged.
    for (const auto& row : help_expected::Topics()) {
        for (int item : row.items) {
            SCOPED_TRACE(std::string(row.title) + " shown by item " + std::to_string(item));
            const std::string before = Snapshot(h);
            headless::ClearPopups();
            if (row.shownBy == help_expected::kControl) h.rightClick(item);
            else h.menu(item);
            ASSERT_EQ(headless::Popups().size(), 1u);
            const auto& popup = headless::Popups()[0];
            EXPECT_EQ(popup.kind, headless::Popup::Message);
            EXPECT_EQ(popup.title, row.title);
            EXPECT_EQ(popup.text, row.text);
            EXPECT_EQ(Snapshot(h), before) << "the help request changed something";
            EXPECT_EQ(h.written(), "") << "the help request sent a command";
        }
    }
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
}

// F1 asks the control with the keyboard focus for its help, as a right click
// does; while its setting is being written (dimmed) too.
TEST_F(HelpOnControls, TheHelpKeyShowsTheTopicOfTheControlWithTheFocus) {
    // With nothing focused, HelpKey returns -1 and shows no popup.
    EXPECT_EQ(headless::HelpKey(h.panel()), -1) << "no control has the focus yet";
    EXPECT_TRUE(headless::Popups().empty());
    int asked = 0;
    for (const auto& row : help_expected::Topics()) {
        if (row.shownBy != help_expected::kControl) continue;
        for (int item : row.items) {
            // A nonzero return from Focus means the control could not take the focus here; such
            // controls are skipped. The count check after the loop stops the skip from passing
            // over nearly every control unnoticed.
            if (headless::Focus(h.panel(), item) != 0) continue;  // dimmed or hidden here
            SCOPED_TRACE(std::string(row.title) + " asked for by control " + std::to_string(item));
            headless::ClearPopups();
            const std::string before = Snapshot(h);
            ASSERT_EQ(headless::HelpKey(h.panel()), 0);
            ASSERT_EQ(headless::Popups().size(), 1u);
            EXPECT_EQ(headless::Popups()[0].title, row.title);
            EXPECT_EQ(headless::Popups()[0].text, row.text);
            EXPECT_EQ(Snapshot(h), before);
            EXPECT_EQ(h.written(), "");
            ++asked;
        }
    }
    EXPECT_GT(asked, 40);

    // Committing sample rate 8 leaves the control dimmed while the setting is written. This checks
    // that the focused control's help still shows in that state.
    headless::Focus(h.panel(), PANEL_SAMPLERATE);
    h.commit(PANEL_SAMPLERATE, 8);
    ASSERT_TRUE(h.dimmed(PANEL_SAMPLERATE));
    headless::ClearPopups();
    headless::HelpKey(h.panel());
    ASSERT_EQ(headless::Popups().size(), 1u);
    EXPECT_EQ(headless::Popups()[0].title, "SAMPLING SETTINGS");
}

// Each pair shares a title, so only differing texts show that the program picked the right topic
// for each item.
TEST_F(HelpOnControls, SameTitleDifferentTextsAreToldApart) {
    const struct {
        int first, second;
        bool firstIsMenu, secondIsMenu;
        const char* title;
    } pairs[] = {
        {PANEL_COMPORT, PANEL_CHANGECOMPORT, false, false, "SELECT  SERIAL COM PORT"},
        {PANEL_OPENFILETOPLOT, MENUBAR_HELP_OPENFILE, false, true, "OPEN FILE FROM THIS COMPUTER"},
        {PANEL_SYNCTOPC, PANEL_COMPCLOCK, false, false, "SYNCHRONIZE CLOCK TO PC"},
        {PANEL_READACTIVEFILE, PANEL_READBATTERY, false, false, "READ"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.title);
        headless::ClearPopups();
        // The conditional picks a menu choice or a right click for each side of the pair.
        p.firstIsMenu ? h.menu(p.first) : h.rightClick(p.first);
        p.secondIsMenu ? h.menu(p.second) : h.rightClick(p.second);
        ASSERT_EQ(headless::Popups().size(), 2u);
        EXPECT_EQ(headless::Popups()[0].title, p.title);
        EXPECT_EQ(headless::Popups()[1].title, p.title);
        EXPECT_NE(headless::Popups()[0].text, headless::Popups()[1].text);
    }
}

// Right-clicking either port control must not switch ports or close the open one.
TEST_F(HelpOnControls, PortStaysWhenItsHelpIsShown) {
    const int port = comPort;
    h.rightClick(PANEL_COMPORT);
    h.rightClick(PANEL_CHANGECOMPORT);
    EXPECT_EQ(comPort, port);
    EXPECT_TRUE(headless::PortIsOpen(port));
}

TEST_F(HelpOnControls, WavePeriodKeepsItsValue) {
    const double before = h.doubleVal(PANEL_TRACE2WAVEPERIOD);
    const double period = wavePeriod[1];
    h.rightClick(PANEL_TRACE2WAVEPERIOD);
    EXPECT_EQ(h.doubleVal(PANEL_TRACE2WAVEPERIOD), before);
    EXPECT_EQ(wavePeriod[1], period);
}

// These four controls have no help topic: a right click shows no popup and changes nothing.
TEST_F(HelpOnControls, PlaybackForwardBackAndSpeedShowNothing) {
    for (int control :
         {PANEL_FILEFORWARD, PANEL_FILEBACK, PANEL_SELECTFILESPEED, PANEL_FILEPOSITION}) {
        const std::string before = Snapshot(h);
        h.rightClick(control);
        EXPECT_TRUE(headless::Popups().empty()) << "control " << control;
        EXPECT_EQ(Snapshot(h), before);
        EXPECT_EQ(h.written(), "");
    }
}

TEST_F(HelpOnControls, HelpMenuItemsShowTheirTopicEveryTime) {
    // Each item is chosen twice, so a topic that showed only the first time would leave fewer than
    // four popups.
    for (int i = 0; i < 2; ++i) {
        h.menu(MENUBAR_HELP_OPENFILE);
        h.menu(MENUBAR_HELP_SAVE);
    }
    ASSERT_EQ(headless::Popups().size(), 4u);
    for (int i = 0; i < 4; i += 2) {
        EXPECT_EQ(headless::Popups()[i].text, HelpText(HELP_OPEN_FILE_MENU));
        EXPECT_EQ(headless::Popups()[i + 1].text, HelpText(HELP_SAVE_OUTPUT));
    }
}

}  // namespace
