// The port selector: listing, opening, refusing, giving the port up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/help.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "platform/resource.h"
#include "tests/harness/harness.h"
#include "tests/link_scripted_instrument.h"
#include "tests/port_selector_entries.h"

namespace {

// The ports are added out of number order, and the expected list is sorted by number after the
// prompt; COM10 is absent from it.
TEST(PortSelector, ListsTheMachinesPortsAfterTheChoosePrompt) {
    KelvaraHarness h;
    headless::AddPort("ASRL1 (COM1)", 1);
    headless::AddPort("ASRL10 (COM10)", 10);  // never offered
    headless::AddPort("ASRL3 (COM3)", 3);
    ASSERT_EQ(GetComPortList(h.panel()), 0);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Select COM? port", 0}, {"ASRL1 (COM1)", 1}, {"ASRL3 (COM3)", 3}};
    EXPECT_EQ(SelectorEntries(h.panel()), expected);
    // Listing leaves the selector on its prompt entry.
    EXPECT_EQ(h.intVal(PANEL_COMPORT), 0);
}

// HoldPort makes the open fail; choosing the prompt or the held port leaves no port open, and
// advancing 3 s writes nothing to port 1.
TEST(PortSelector, ChoosingThePromptOrAHeldPortChangesNothing) {
    KelvaraHarness h;
    headless::AddPort("ttyS0 (COM1)", 1);
    headless::HoldPort(1, true);  // another program has it
    GetComPortList(h.panel());
    h.commit(PANEL_COMPORT, 0);
    h.commit(PANEL_COMPORT, 1);
    EXPECT_EQ(comPort, 0);
    EXPECT_FALSE(h.dimmed(PANEL_COMPORT));
    EXPECT_FALSE(h.visible(PANEL_CHANGECOMPORT));
    h.advance(3.0);
    EXPECT_TRUE(headless::Writes(1).empty());

    headless::HoldPort(1, false);  // the user may simply choose again
    h.commit(PANEL_COMPORT, 1);
    EXPECT_EQ(comPort, 1);
}

TEST(PortSelector, OpeningInstallsTheDispatcherAndStartsTheConnection) {
    KelvaraHarness h;
    // The state is preset to connected to show that opening a port resets it to 0.
    LinkStateToChange().linkState = kLinkConnected;
    h.openPort();
    EXPECT_EQ(comPort, KelvaraHarness::kPort);
    EXPECT_EQ(linkState, 0);
    EXPECT_TRUE(h.dimmed(PANEL_COMPORT));
    EXPECT_TRUE(h.visible(PANEL_CHANGECOMPORT));
    EXPECT_TRUE(headless::PortIsOpen(KelvaraHarness::kPort));
    // With the timer off, only the fed line is handled; its value after "$RK," is shown as the
    // firmware version.
    SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
    h.send("$RK,2.01\r");
    headless::RunPending();
    EXPECT_EQ(h.textVal(PANEL_FIRMWAREVERSION), "2.01");
}

TEST(PortSelector, ChangingThePortDropsTheLinkAndSilencesTheSupervisor) {
    // Declared before the harness, the instrument is destroyed after it.
    ScriptedInstrument instrument;  // outlives the harness
    KelvaraHarness h;
    h.openPort();
    headless::AttachFarEnd(KelvaraHarness::kPort, &instrument);
    for (int i = 0; i < 50 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.1);
    ASSERT_EQ(h.textVal(PANEL_STATUS), "Connected");

    const double before = headless::Now();
    h.commit(PANEL_CHANGECOMPORT);
    // Giving up takes 0.5 s on the virtual clock, spent before the port is closed.
    EXPECT_NEAR(headless::Now() - before, 0.5, 1e-6);  // the port rests before it is given up
    EXPECT_EQ(comPort, 0);
    EXPECT_FALSE(headless::PortIsOpen(KelvaraHarness::kPort));
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
    EXPECT_EQ(h.textColor(PANEL_STATUS), VAL_RED);
    for (int c : {PANEL_SAMPLERATE, PANEL_PARTNUMBER, PANEL_BATTERYVOLTAGE, PANEL_LINKLED})
        EXPECT_TRUE(h.dimmed(c)) << ControlName(c);
    EXPECT_FALSE(h.dimmed(PANEL_COMPORT));
    EXPECT_FALSE(h.visible(PANEL_CHANGECOMPORT));
    EXPECT_FALSE(h.visible(PANEL_RESCAN));
    EXPECT_EQ(h.intVal(PANEL_COMPORT), 0);
    EXPECT_EQ(SelectorEntries(h.panel()).front().first, "Select COM? port");

    // An unchanged command count after 20 s shows that the supervisor sent nothing more.
    const std::size_t commands = instrument.commands.size();
    h.advance(20.0);
    EXPECT_EQ(instrument.commands.size(), commands);
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
}

// Neither right click opens or closes a port; each shows only a help popup.
TEST(PortSelector, RightClicksOnlyShowHelp) {
    KelvaraHarness h;
    h.rightClick(PANEL_COMPORT);
    EXPECT_EQ(comPort, 0);
    h.openPort();
    h.rightClick(PANEL_CHANGECOMPORT);
    EXPECT_EQ(comPort, KelvaraHarness::kPort);
    EXPECT_TRUE(headless::PortIsOpen(KelvaraHarness::kPort));
    const auto& popups = headless::Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].title, HelpTitle(HELP_SELECT_PORT_SELECTOR));
    EXPECT_EQ(popups[0].text, HelpText(HELP_SELECT_PORT_SELECTOR));
    EXPECT_EQ(popups[1].text, HelpText(HELP_SELECT_PORT_CHANGE));
}

}  // namespace
