// The connection supervisor on the virtual clock: the configuration read, the
// connected state, probing, re-sending, reopening, re-scan.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "charts/chart_state.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "link/protocol.h"
#include "platform/resource.h"
#include "tests/harness/harness.h"
#include "tests/link_scripted_instrument.h"

namespace {

constexpr int kPort = KelvaraHarness::kPort;

const std::vector<std::string> kConfigRead = {
    "WZ,2\r\n", "RH\r\n", "RK\r\n", "RD\r\n", "RS\r\n", "RL\r\n", "RI\r\n", "RF\r\n",
    "RG\r\n",   "RE\r\n", "RC\r\n", "RW\r\n", "RX\r\n", "RR\r\n", "RQ\r\n", "RT\r\n",
    "RM\r\n",   "RN\r\n", "RO\r\n", "RB\r\n", "RV\r\n", "RP\r\n"};

// Controls the configuration read fills and enables (the shore output and the
// water temperature are reported absent by the scripted instrument and stay dimmed).
const int kFilledControls[] = {PANEL_PARTNUMBER,
                               PANEL_FIRMWAREVERSION,
                               PANEL_SERIALNUMBER,
                               PANEL_SAMPLERATE,
                               PANEL_BURSTLENGTH,
                               PANEL_BURSTINTERVAL,
                               PANEL_NEWFILE,
                               PANEL_TIMETAG,
                               PANEL_PRESSURESENSOR,
                               PANEL_TEMPSENSOR,
                               PANEL_EXTPRESSURESENSORS,
                               PANEL_FILESTARTTIME,
                               PANEL_SETYEAR,
                               PANEL_SETSECOND,
                               PANEL_READCLOCK,
                               PANEL_OUTPUTLOCAL,
                               PANEL_OUTPUTBLUE,
                               PANEL_BLUEPOWER,
                               PANEL_BATTERYVOLTAGE,
                               PANEL_READBATTERY,
                               PANEL_LINKLED};

// Advances the virtual clock in small steps until the condition holds;
// returns false when it does not within `limit` seconds.
bool AdvanceUntil(KelvaraHarness& h, const std::function<bool()>& condition, double limit) {
    for (double waited = 0.0; waited <= limit; waited += 0.01) {
        if (condition()) return true;
        h.advance(0.01);
    }
    return condition();
}

std::vector<headless::Write> WritesSince(double time) {
    std::vector<headless::Write> writes;
    for (const auto& w : headless::Writes(kPort))
        if (w.time >= time) writes.push_back(w);
    return writes;
}

class Supervisor : public ::testing::Test {
protected:
    bool connected() { return h.textVal(PANEL_STATUS) == "Connected"; }
    bool notConnected() { return h.textVal(PANEL_STATUS) == "Not Connected"; }
    void connect() {
        h.openPort();
        headless::AttachFarEnd(kPort, &instrument);
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return connected(); }, 10.0));
    }
    ScriptedInstrument instrument;  // outlives the harness
    KelvaraHarness h;
};

TEST(SupervisorRoad, ReadsTheWholeConfigurationFromTheSimulatorThenShowsConnected) {
    KelvaraHarness h;
    h.attachSimulator();
    h.openPort();
    double connectedAt = -1.0;
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return h.textVal(PANEL_STATUS) == "Connected"; }, 10.0));
    connectedAt = headless::Now();

    const auto& writes = headless::Writes(kPort);
    // The answer to "RP" ends the read: nothing follows it.
    ASSERT_EQ(writes.size(), kConfigRead.size());
    for (std::size_t i = 0; i < kConfigRead.size(); ++i) {
        EXPECT_EQ(writes[i].bytes, kConfigRead[i]) << "step " << i + 1;
        if (i > 0) {
            // Each step follows the previous answer after the 0.01 s wait.
            const double gap = writes[i].time - writes[i - 1].time;
            EXPECT_GE(gap, 0.01 - 1e-9) << "step " << i + 1;
            EXPECT_LT(gap, 0.1) << "step " << i + 1;
        }
    }
    // "Connected" comes with the first tick after the last step was written.
    EXPECT_GT(connectedAt, writes[21].time);
    EXPECT_LE(connectedAt - writes[21].time, 1.0 + 0.02);
    EXPECT_EQ(h.textColor(PANEL_STATUS), VAL_GREEN);
    EXPECT_EQ(h.textColor(PANEL_STATUSCAPTION), VAL_BLACK);
    EXPECT_TRUE(h.visible(PANEL_RESCAN));
    EXPECT_FALSE(h.dimmed(PANEL_LINKLED));
    EXPECT_FALSE(h.dimmed(PANEL_PARTNUMBER));
    EXPECT_FALSE(h.dimmed(PANEL_SAMPLERATE));
    EXPECT_EQ(awaitingReply, 0);
    EXPECT_EQ(linkState, 4);
}

TEST_F(Supervisor, ConfigurationReadFillsAndEnablesTheMirroredControls) {
    h.openPort();
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return notConnected(); }, 1.0));  // within one tick
    EXPECT_EQ(h.textColor(PANEL_STATUS), VAL_RED);
    EXPECT_EQ(h.textColor(PANEL_STATUSCAPTION), VAL_RED);
    for (int c : kFilledControls) EXPECT_TRUE(h.dimmed(c)) << ControlName(c);

    headless::AttachFarEnd(kPort, &instrument);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return connected(); }, 10.0));
    for (int c : kFilledControls) EXPECT_FALSE(h.dimmed(c)) << ControlName(c);
    EXPECT_TRUE(h.dimmed(PANEL_OUTPUTSHORE));  // "$RO,0": no shore port
    EXPECT_EQ(h.textVal(PANEL_PARTNUMBER), "TKLM-031-118C-1-RQS");
    EXPECT_EQ(h.intAttr(PANEL_SAMPLERATE, ATTR_CTRL_INDEX), 3);  // 8 Hz
    EXPECT_EQ(h.intVal(PANEL_SETYEAR), 2026);
    EXPECT_DOUBLE_EQ(h.doubleVal(PANEL_BATTERYVOLTAGE), 16.20);
    EXPECT_EQ(instrumentPressureRange, 1);
}

TEST_F(Supervisor, WithoutAnInstrumentTheKeepAliveIsResentAndThePortReopenedAgainAndAgain) {
    instrument.answering = false;
    h.openPort();
    headless::AttachFarEnd(kPort, &instrument);
    h.advance(40.0);
    EXPECT_TRUE(notConnected());
    EXPECT_EQ(h.textColor(PANEL_STATUS), VAL_RED);

    const auto writes = WritesSince(0.0);
    ASSERT_FALSE(writes.empty());
    for (const auto& w : writes) EXPECT_EQ(w.bytes, "WZ,2\r\n");
    // Every 7 s: the start-over write, one re-send on each of the ticks 2 to 5,
    // nothing at tick 1; tick 6 reopens the port (0.5 s, twice) and the next
    // tick starts over.
    const double t0 = writes[0].time;
    const double offsets[] = {0.0, 1.99, 2.99, 3.99, 4.99};
    std::vector<int> perCycle;
    for (const auto& w : writes) {
        const int cycle = static_cast<int>((w.time - t0 + 0.05) / 7.0);
        const double offset = w.time - t0 - 7.0 * cycle;
        bool expected = false;
        for (double o : offsets) expected = expected || std::abs(offset - o) < 0.05;
        EXPECT_TRUE(expected) << "write at +" << w.time - t0;
        if (static_cast<int>(perCycle.size()) <= cycle) perCycle.resize(cycle + 1, 0);
        ++perCycle[cycle];
    }
    ASSERT_GE(perCycle.size(), 5u);
    for (std::size_t c = 0; c + 1 < perCycle.size(); ++c) EXPECT_EQ(perCycle[c], 5) << c;
    EXPECT_TRUE(headless::PortIsOpen(kPort));
}

TEST_F(Supervisor, AStreamingInstrumentIsNeverProbed) {
    connect();
    instrument.startStreaming(0.5, headless::Now());
    const int probes = instrument.count("WZ,2");
    for (int s = 0; s < 40; ++s) {
        h.advance(1.0);
        ASSERT_TRUE(connected()) << "second " << s;
    }
    EXPECT_EQ(instrument.count("WZ,2"), probes);
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return dataLineThisTick == 1; }, 1.0));
    instrument.streamPeriod = 0.0;  // the stream stops: the next tick forgets it
    h.advance(1.0);
    EXPECT_EQ(dataLineThisTick, 0);
}

// Data lines stand in for the probe only while they come: each liveness check
// forgets the lines before it, so a stream that stops is probed again within
// two checks (and answers it, staying connected).
TEST_F(Supervisor, AStreamThatStopsIsProbedAgain) {
    connect();
    instrument.startStreaming(0.5, headless::Now());
    h.advance(10.0);
    const int probes = instrument.count("WZ,2");
    instrument.streamPeriod = 0.0;
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return instrument.count("WZ,2") > probes; }, 12.0));
    EXPECT_TRUE(connected());
}

TEST_F(Supervisor, ASilentHealthyInstrumentIsProbedEverySixSeconds) {
    connect();
    const double start = headless::Now();
    for (int s = 0; s < 60; ++s) {
        h.advance(1.0);
        ASSERT_TRUE(connected()) << "second " << s;
    }
    const auto writes = WritesSince(start);
    ASSERT_EQ(writes.size(), 10u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].bytes, "WZ,2\r\n");
        if (i > 0) {
            EXPECT_NEAR(writes[i].time - writes[i - 1].time, 6.0, 0.02);
        }
    }
    EXPECT_EQ(lastCommand, std::string("RP\r\n"));  // the probe leaves lastCommand alone
}

TEST_F(Supervisor, AnUnansweredProbeIsSentFourTimesThenThePortIsReopened) {
    connect();
    instrument.answering = false;
    const double start = headless::Now();
    // "Not Connected" shows when the port is closed; the next tick reopens it
    // and starts over.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return notConnected(); }, 15.0));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return linkState == kLinkReadingConfiguration; }, 1.1));
    const auto writes = WritesSince(start);
    ASSERT_GE(writes.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(writes[i].bytes, "WZ,2\r\n");
        if (i > 0) {
            EXPECT_NEAR(writes[i].time - writes[i - 1].time, 1.0, 0.02);
        }
    }
    // Tick 5 reopens (0.5 s), tick 6 starts over with the tracked keep-alive.
    EXPECT_NEAR(writes[4].time - writes[3].time, 2.01, 0.02);
    EXPECT_EQ(linkState, 1);

    instrument.answering = true;
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return connected(); }, 10.0));
}

TEST_F(Supervisor, AnUnansweredCommandIsResentEachTickAndTheFifthAttemptReopens) {
    connect();
    // As if the read had ended with re-sends counted: connecting counts afresh.
    LinkStateToChange().linkState = kLinkConfigurationRead;
    LinkStateToChange().retryCount = 3;
    instrument.drop["RV"] = 5;  // the command and its four re-sends go unanswered
    const double start = headless::Now();
    SendTracked("RV\r\n");  // as the battery read does
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return notConnected(); }, 12.0));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return linkState == kLinkReadingConfiguration; }, 1.1));
    const auto writes = WritesSince(start);
    ASSERT_GE(writes.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(writes[i].bytes, "RV\r\n") << i;  // no probe between
    // The first tick that finds it pending only notes it (the tick before
    // showed the link connected); the next re-sends it.
    EXPECT_GT(writes[1].time - writes[0].time, 2.5);
    for (int i = 2; i < 5; ++i) EXPECT_NEAR(writes[i].time - writes[i - 1].time, 1.0, 0.02);
    EXPECT_EQ(writes[5].bytes, "WZ,2\r\n");  // the read starts over
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return connected(); }, 10.0));
    EXPECT_FALSE(h.dimmed(PANEL_BATTERYVOLTAGE));
}

TEST_F(Supervisor, AReadStillRunningAtTheSixthTickStartsOver) {
    // Every answer comes, none is re-sent, but the 22 reads would take ~14 s.
    instrument.answerDelay = 0.6;
    h.openPort();
    headless::AttachFarEnd(kPort, &instrument);
    h.advance(20.0);
    EXPECT_TRUE(notConnected());
    EXPECT_EQ(instrument.count("RP"), 0);
    EXPECT_EQ(instrument.count("RH"), instrument.count("WZ,2"));  // nothing asked twice
    std::vector<double> starts;
    for (const auto& w : headless::Writes(kPort))
        if (w.bytes == "WZ,2\r\n") starts.push_back(w.time);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_NEAR(starts[1] - starts[0], 7.0, 0.02);  // tick 6 reopens, tick 7 starts over
}

TEST_F(Supervisor, ReScanReadsTheConfigurationAgain) {
    connect();
    instrument.answering = false;  // hold the read at its first step
    const std::size_t before = instrument.commands.size();
    h.commit(PANEL_RESCAN);
    EXPECT_EQ(linkState, 0);
    EXPECT_TRUE(notConnected());  // shown at once; the next tick starts the read
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return linkState == kLinkReadingConfiguration; }, 1.1));
    for (int c : kFilledControls) EXPECT_TRUE(h.dimmed(c)) << ControlName(c);
    EXPECT_FALSE(h.visible(PANEL_RESCAN));
    ASSERT_GT(instrument.commands.size(), before);
    EXPECT_EQ(instrument.commands[before], "WZ,2");

    instrument.answering = true;
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return connected(); }, 10.0));
    h.rightClick(PANEL_RESCAN);
    EXPECT_EQ(linkState, 4);
}

TEST_F(Supervisor, AVanishedPortIsRetriedUntilItComesBack) {
    connect();
    headless::VanishPort(kPort, true);  // unplugged
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return notConnected(); }, 15.0));
    h.advance(30.0);  // writes and reopens fail; nothing crashes
    EXPECT_TRUE(notConnected());
    EXPECT_EQ(comPort, kPort);  // the number is kept for the next attempt

    headless::VanishPort(kPort, false);
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return connected(); }, 30.0));
    EXPECT_TRUE(headless::PortIsOpen(kPort));
}

// Tests, benchmarks and fuzzing start the program more than once in one
// process: the second start must not inherit the first one's supervisor (here,
// a command the first found pending would be re-sent a tick early).
TEST(SupervisorRestart, ASecondStartBeginsWithTheSupervisorAsNew) {
    double resendGap[2] = {0.0, 0.0};
    for (double& gap : resendGap) {
        ScriptedInstrument instrument;
        KelvaraHarness h;
        h.openPort();
        headless::AttachFarEnd(kPort, &instrument);
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return h.textVal(PANEL_STATUS) == "Connected"; }, 10.0));
        instrument.drop["RV"] = 5;
        const double start = headless::Now();
        const int before = instrument.count("RV");  // the configuration read's
        SendTracked("RV\r\n");
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return instrument.count("RV") == before + 2; }, 5.0));
        const auto writes = WritesSince(start);
        ASSERT_GE(writes.size(), 2u);
        gap = writes[1].time - writes[0].time;
    }
    EXPECT_GT(resendGap[0], 1.5);  // one tick notes the command, the next re-sends it
    EXPECT_NEAR(resendGap[1], resendGap[0], 0.05);
}

TEST_F(Supervisor, RestsWhileNoPortIsOpen) {
    h.advance(10.0);
    EXPECT_EQ(linkState, 0);
    EXPECT_TRUE(headless::Writes(kPort).empty());
}

}  // namespace
