// Each fault of the simulated instrument, switched on while it runs.
#include <gtest/gtest.h>

#include "sim/engine.h"
#include "sim/faults.h"
#include "sim/state.h"
#include "tests/sim_driver.h"

namespace {

// An ASSERT in a void helper returns only from the helper, so the calling test goes on even after
// the fault was not set.
void Fault(SimDriver& sim, const std::string& setting) {
    ASSERT_TRUE(sim::SetFault(sim.state().faults, setting)) << setting;
}

// Zero or non-numeric counts, empty list items and negative times are rejected. A bare "drop"
// means drop=1. Setting badblock or stall also shows badblock-repeat=1 and stall-block=2. "all"
// clears everything.
TEST(SimFaults, NamesAndValuesAreChecked) {
    sim::Faults f;
    std::string error;
    EXPECT_FALSE(sim::SetFault(f, "thunder", &error));
    EXPECT_NE(error.find("unknown fault"), std::string::npos);
    EXPECT_FALSE(sim::SetFault(f, "drop=0"));
    EXPECT_FALSE(sim::SetFault(f, "drop=x"));
    EXPECT_FALSE(sim::SetFault(f, "badblock=2,,3"));
    EXPECT_FALSE(sim::SetFault(f, "stall=-1"));
    EXPECT_TRUE(sim::SetFault(f, "badblock=2,5"));
    EXPECT_TRUE(sim::SetFault(f, "stall=3.5"));
    EXPECT_TRUE(sim::SetFault(f, "drop"));
    EXPECT_EQ(sim::DescribeFaults(f),
              "drop=1 badblock=2,5 badblock-repeat=1 stall=3.5 stall-block=2");
    EXPECT_TRUE(sim::ClearFault(f, "all"));
    EXPECT_EQ(sim::DescribeFaults(f), "none");
}

// Silence suppresses replies and the data stream, yet WS,8 still sets the rate. Only the first six
// characters are compared after clearing, since stream output may follow the reply.
TEST(SimFaults, SilenceSendsNothingButStillActs) {
    sim::Config c;
    c.outputLocal = true;
    SimDriver sim(c);
    Fault(sim, "silence");
    EXPECT_EQ(sim.ask("WS,8"), "");
    EXPECT_EQ(sim.wait(2.0), "");
    EXPECT_EQ(sim.state().sampleRate, 8);
    sim::ClearFault(sim.state().faults, "silence");
    EXPECT_EQ(sim.ask("RS").substr(0, 6), "$RS,8\r");
}

// drop=3 loses the third reply only. The fourth command is answered normally.
TEST(SimFaults, DropEveryNthReply) {
    SimDriver sim;
    Fault(sim, "drop=3");
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");
    EXPECT_EQ(sim.ask("RS"), "");
    EXPECT_EQ(sim.ask("WZ,2"), "$WZ,2\r");
}

// error=2 replaces the second reply with an error line.
TEST(SimFaults, ErrorLineInPlaceOfAReply) {
    SimDriver sim;
    Fault(sim, "error=2");
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");
    EXPECT_EQ(sim.ask("RS"), "E,BUSY\r");
}

// Each refused write echoes the kept value, or 0 for the clock and start-time writes. WP,1 gives 4
// here against 5 without the fault. RT shows that the clock did not move.
TEST(SimFaults, RefusedSettingsEchoTheOldValue) {
    SimDriver sim;
    Fault(sim, "refuse");
    EXPECT_EQ(sim.ask("WS,8"), "$WS,4\r");
    EXPECT_EQ(sim.ask("WG,2"), "$WG,1\r");
    EXPECT_EQ(sim.ask("WX,2"), "$WX,0\r");
    EXPECT_EQ(sim.ask("OL,1"), "$OL,2\r");
    EXPECT_EQ(sim.ask("WT,24-03-05T14:07:09"), "$WT,0\r");
    EXPECT_EQ(sim.ask("WQ,24-03-05T14:07"), "$WQ,0\r");
    EXPECT_EQ(sim.ask("WP,1"), "$WP,4\r");
    EXPECT_EQ(sim.ask("RT"), "$RT,2026-03-05T07:04:09\r");
}

// File 2 holds 1500 bytes. The first reply is 515 bytes, and block 2 is held back 3 s. An
// acknowledgement during the stall is lost, and the held block arrives just once. The remaining
// 1500 − 1024 + 3 = 479 bytes follow without stalling again, then the end marker.
TEST(SimFaults, StallHoldsABlockBackAndLosesAcknowledgements) {
    SimDriver sim;
    sim.state().flash.closed[1] = std::string(1500, 'x');
    Fault(sim, "stall=3");
    EXPECT_EQ(sim.ask("OF,2,0001").size(), 515u);
    EXPECT_EQ(sim.ask("of,2"), "");  // block 2 stalls
    EXPECT_NEAR(sim.engine.nextEventTime(sim.now), sim.now + 3.0, 1e-9);
    sim.wait(2.0);
    EXPECT_EQ(sim.ask("of,3"), "");  // lost while busy
    const std::string late = sim.wait(1.0);
    EXPECT_EQ(late.size(), 515u);  // once, not twice
    EXPECT_EQ(late.substr(0, 3), "xxx");
    EXPECT_EQ(sim.ask("of,2").size(), 1500u - 1024u + 3u);  // no second stall
    EXPECT_EQ(sim.ask("of,2"), "$E2!");
}

// At 2 Hz for 2 s there are four periods. longline=1 adds one over-long line to each period, and
// noise=2 prefixes every second period's first line. What goes to the flash card stays free of
// noise.
TEST(SimFaults, NoiseAndOverLongLinesInTheStream) {
    sim::Config c;
    c.outputLocal = true;
    c.sampleRate = 2;
    SimDriver sim(c);
    Fault(sim, "noise=2");
    Fault(sim, "longline=1");
    const std::string bytes = sim.wait(2.0);
    size_t longLines = 0, periods = 0;
    for (const auto& l : SplitLines(bytes)) {
        if (l.size() > 25) ++longLines;
        if (l.find("D1,C0,2") != std::string::npos) ++periods;
    }
    EXPECT_EQ(periods, 4u);
    EXPECT_EQ(longLines, 4u);
    // Noise bytes land in front of every second period's first line.
    size_t noisy = 0;
    for (const auto& l : SplitLines(bytes))
        if (l.size() > 7 && l.substr(l.size() - 7) == "D1,C0,2" && l != "D1,C0,2") ++noisy;
    EXPECT_EQ(noisy, 2u);
    // The flash card keeps clean lines.
    EXPECT_EQ(sim.state().flash.active.find("0000000000"), std::string::npos);
}

// hangup=5 leaves RS unanswered and closes the line. After 5 s the line reopens, the fault clears
// itself, and replies resume.
TEST(SimFaults, HangupClosesTheLineForAWhile) {
    SimDriver sim;
    Fault(sim, "hangup=5");
    EXPECT_EQ(sim.ask("RS"), "");
    EXPECT_TRUE(sim.state().lineClosed);
    EXPECT_NEAR(sim.engine.nextEventTime(sim.now), sim.now + 5.0, 1e-9);
    sim.wait(5.0);
    EXPECT_FALSE(sim.state().lineClosed);
    EXPECT_FALSE(sim.state().faults.hangup);
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");
}

// Without a time the line stays closed indefinitely. Clearing the fault reopens it before the next
// command.
TEST(SimFaults, HangupWithoutTimeLastsUntilCleared) {
    SimDriver sim;
    Fault(sim, "hangup");
    sim.wait(100.0);
    EXPECT_TRUE(sim.state().lineClosed);
    sim::ClearFault(sim.state().faults, "hangup");
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");
    EXPECT_FALSE(sim.state().lineClosed);
}

// Paced output leaves one byte per 1/11520 s. "$RS,4" is five bytes due by 5 byte times, and the
// CR comes at the sixth. The second pair of replies queues: 10 byte times give "$RS,4\r$RL," and
// the eleventh gives "0".
TEST(SimFaults, PacedBytesLeaveAtTheWireRate) {
    sim::Config c;
    c.paced = true;
    SimDriver sim(c);
    EXPECT_EQ(sim.ask("RS"), "");
    const double byte = 1.0 / 11520.0;
    EXPECT_NEAR(sim.engine.nextEventTime(sim.now), byte, 1e-12);
    EXPECT_EQ(sim.engine.poll(5 * byte), "$RS,4");
    EXPECT_EQ(sim.engine.poll(6 * byte), "\r");
    // Replies queue behind each other.
    sim.now = 10 * byte;
    sim.engine.receive("RS\r\nRL\r\n", sim.now);
    EXPECT_EQ(sim.engine.poll(sim.now + 10 * byte), "$RS,4\r$RL,");
    EXPECT_EQ(sim.engine.poll(sim.now + 11 * byte), "0");
}

}  // namespace
