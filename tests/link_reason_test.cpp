// The line beside the status: why the link is not up, or how old the last
// data line is, for each situation a technician meets (on the virtual clock);
// and the status, its colour and its light beside it, which always agree with
// the line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/harness/harness.h"

namespace {

constexpr int kPort = KelvaraHarness::kPort;

struct Situation {
    const char* name;
    std::function<void(KelvaraHarness&, sim::Engine*&)> reach;
    std::string line;
    bool connected;  // the status the line belongs to
};

// Opens kPort with the simulator at its far end and waits for "Connected".
void Connect(KelvaraHarness& h, sim::Engine*& engine) {
    engine = &h.attachSimulator();
    h.openPort();
    for (int i = 0; i < 50 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.1);
    ASSERT_EQ(h.textVal(PANEL_STATUS), "Connected");
}

// Offers kPort in the selector and chooses it, without a far end.
void Choose(KelvaraHarness& h) { h.openPort(); }

// The status, its colours, its light and the re-scan button say one thing.
void ExpectStatus(const KelvaraHarness& h, bool connected) {
    EXPECT_EQ(h.textVal(PANEL_STATUS), connected ? "Connected" : "Not Connected");
    EXPECT_EQ(h.textColor(PANEL_STATUS), connected ? VAL_GREEN : VAL_RED);
    EXPECT_EQ(h.textColor(PANEL_STATUSCAPTION), connected ? VAL_BLACK : VAL_RED);
    EXPECT_EQ(h.dimmed(PANEL_LINKLED), !connected) << "the light beside the status";
    EXPECT_EQ(h.visible(PANEL_RESCAN), connected);
}

const Situation kSituations[] = {
    {"no port chosen", [](KelvaraHarness&, sim::Engine*&) {},
     "No port open: choose the instrument's serial port", false},
    {"port held by another program",
     [](KelvaraHarness& h, sim::Engine*&) {
         headless::HoldPort(kPort, true);
         Choose(h);
     },
     "Port ttyS2 is busy or gone", false},
    {"port the user may not open",
     [](KelvaraHarness& h, sim::Engine*&) {
         headless::DenyPort(kPort, true);
         Choose(h);
     },
     "No permission to open /dev/ttyS2: add your user to the dialout group (then log in again)",
     false},
    {"port chosen, before the first tick", [](KelvaraHarness& h, sim::Engine*&) { Choose(h); },
     "Connecting to the instrument on ttyS2", false},
    {"first command written",
     [](KelvaraHarness& h, sim::Engine*&) {
         Choose(h);
         h.advance(1.0);
     },
     "Reading configuration 1 of 22", false},
    {"nothing answers",
     [](KelvaraHarness& h, sim::Engine*&) {
         Choose(h);
         h.advance(3.0);  // the third tick finds the first command still unanswered
     },
     "No answer from the instrument on ttyS2", false},
    {"the keep-alive answered",
     [](KelvaraHarness& h, sim::Engine*&) {
         Choose(h);
         h.advance(1.0);
         h.send("$WZ,2\r");
         h.advance(0.1);
     },
     "Reading configuration 2 of 22", false},
    {"the read stuck at its second step",
     [](KelvaraHarness& h, sim::Engine*&) {
         Choose(h);
         h.advance(1.0);
         h.send("$WZ,2\r");
         h.advance(2.0);
     },
     "No answer from the instrument on ttyS2 (configuration 2 of 22)", false},
    {"connected, outputs off", [](KelvaraHarness& h, sim::Engine*& e) { Connect(h, e); },
     "Connected on ttyS2; no data line yet", true},
    {"connected, a data line 3 s before the last tick",
     [](KelvaraHarness& h, sim::Engine*& e) {
         Connect(h, e);
         h.send("D1,C1,+1.00234\r");
         headless::RunPending();
         // The first tick that shows the line a second old, then two more.
         for (int i = 0; i < 300; ++i) {
             if (h.textVal(PANEL_LINKREASON) == "Connected on ttyS2; last data line 1 s ago") break;
             h.advance(0.01);
         }
         h.advance(2.0);
     },
     "Connected on ttyS2; last data line 3 s ago", true},
    {"the instrument fell silent",
     [](KelvaraHarness& h, sim::Engine*& e) {
         Connect(h, e);
         headless::AttachFarEnd(kPort, nullptr);
         h.advance(6.0);  // four quiet ticks, then two probes without answer
     },
     "Connected on ttyS2; the instrument does not answer the link check", true},
    {"the configuration read, the next tick not yet come",
     [](KelvaraHarness& h, sim::Engine*& e) {
         e = &h.attachSimulator();
         h.openPort();
         for (int i = 0; i < 400 && !(linkState == kLinkConfigurationRead && !awaitingReply); ++i)
             h.advance(0.005);
     },
     "Configuration read; connecting to the instrument on ttyS2", false},
    {"the port hung up",
     [](KelvaraHarness& h, sim::Engine*& e) {
         Connect(h, e);
         headless::VanishPort(kPort, true);
         headless::RunPending();  // no tick needed: the read side told at once
     },
     "Lost the instrument on ttyS2: its port hung up or was unplugged; opening it again", false},
    {"the port vanished and cannot be reopened",
     [](KelvaraHarness& h, sim::Engine*& e) {
         Connect(h, e);
         headless::VanishPort(kPort, true);
         h.advance(15.0);
     },
     "Lost the instrument on ttyS2: its port hung up or was unplugged; opening it again", false},
    {"the port given up",
     [](KelvaraHarness& h, sim::Engine*& e) {
         Connect(h, e);
         h.commit(PANEL_CHANGECOMPORT);
     },
     "No port open: choose the instrument's serial port", false},
};

TEST(LinkReason, EachSituationIsNamedBesideTheStatus) {
    for (const Situation& s : kSituations) {
        SCOPED_TRACE(s.name);
        KelvaraHarness h;
        sim::Engine* engine = nullptr;
        s.reach(h, engine);
        EXPECT_EQ(h.textVal(PANEL_LINKREASON), s.line);
        ExpectStatus(h, s.connected);
    }
}

// A port that failed to open, then opened: the failure is not shown any more.
TEST(LinkReason, AFailedOpenIsForgottenOnceThePortOpens) {
    KelvaraHarness h;
    headless::DenyPort(kPort, true);
    h.openPort();
    EXPECT_EQ(h.textVal(PANEL_LINKREASON).rfind("No permission", 0), 0u);
    EXPECT_FALSE(h.dimmed(PANEL_COMPORT));  // the user can choose again
    headless::DenyPort(kPort, false);
    EXPECT_GE(h.commit(PANEL_COMPORT, kPort), 0);
    EXPECT_EQ(h.textVal(PANEL_LINKREASON), "Connecting to the instrument on ttyS2");
}

}  // namespace
