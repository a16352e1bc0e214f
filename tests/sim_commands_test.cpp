// The simulated instrument's answer to every command of the line protocol.
#include <gtest/gtest.h>

#include "sim/engine.h"
#include "sim/state.h"
#include "tests/sim_driver.h"

namespace {

// A command without its line end and the exact bytes expected back. Replies end in CR, and ""
// means nothing at all comes back.
struct Case {
    const char* command;
    const char* reply;
};

// Every command on a fresh instrument of the default configuration: clock
// 2026-03-05T07:04:09, 4 Hz, continuous, time tag, all three sensors, no
// shore port, three closed files on the card.
const Case kCases[] = {
    {"WS,8", "$WS,8\r"},
    {"WS,5", "$WS,4\r"},  // not a rate: the kept rate is echoed
    {"WS,64", "$WS,4\r"},
    {"WS,", "$WS,4\r"},
    {"WL,10", "$WL,10\r"},
    {"WL,-1", "$WL,0\r"},
    {"WI,30", "$WI,30\r"},
    {"WF,3", "$WF,3\r"},
    {"WG,2", "$WG,2\r"},
    {"WG,3", "$WG,1\r"},
    {"WG,0", "$WG,1\r"},
    {"WE,2", "$WE,2\r"},
    {"WC,2", "$WC,2\r"},
    {"WW,2", "$WW,2\r"},
    {"WX,2", "$WX,2\r"},
    {"WX,16", "$WX,0\r"},
    {"WR,1", "$WR,1\r"},
    {"WQ,31-06-09T06:00", "$WQ,1\r"},
    {"WQ,24-02-30T10:00", "$WQ,0\r"},  // no such day: not done
    {"WQ,garbage", "$WQ,0\r"},
    {"WT,24-03-05T14:07:09", "$WT,1\r"},
    {"WT,24-13-05T14:07:09", "$WT,0\r"},
    {"WB,2", "$WB,2\r"},
    {"WP,1", "$WP,5\r"},
    {"WZ,2", "$WZ,2\r"},
    {"OL,1", "$OL,1\r"},
    {"OB,1", "$OB,1\r"},
    {"OS,1", "$OS,0\r"},  // no shore port fitted
    {"OI,0099", "$OI,0\r"},
    {"OF,2,0099", "$E2!"},
    {"of,2", ""},  // no upload running: nothing to acknowledge
    {"RH", "$RH,KV-4200-WT-05-1-SS\r"},
    {"RK", "$RK,3.07\r"},
    {"RD", "$RD,KV10457\r"},
    {"RS", "$RS,4\r"},
    {"RL", "$RL,0\r"},
    {"RI", "$RI,60\r"},
    {"RF", "$RF,0\r"},
    {"RG", "$RG,1\r"},
    {"RE", "$RE,1\r"},
    {"RC", "$RC,1\r"},
    {"RW", "$RW,1\r"},
    {"RX", "$RX,0\r"},
    {"RR", "$RR,2\r"},
    {"RQ", "$RQ,2026-03-06T00:00\r"},
    {"RT", "$RT,2026-03-05T07:04:09\r"},
    {"RZ", "$RZ,2026-03-05T07:04:09\r"},
    {"RM", "$RM,2\r"},
    {"RN", "$RN,2\r"},
    {"RO", "$RO,0\r"},
    {"RB", "$RB,1\r"},
    {"RV", "$RV,16.80\r"},
    {"RP", "$RP,4\r"},
    {"XY", "E,UNKNOWN\r"},
    {"WSX", "E,UNKNOWN\r"},
};

// A fresh SimDriver per case means every command meets the default state described above, and no
// write leaks into the next case.
TEST(SimCommands, EveryCommandGetsItsReply) {
    for (const Case& c : kCases) {
        SimDriver sim;
        EXPECT_EQ(sim.ask(c.command), c.reply) << "command " << c.command;
    }
}

// All writes go to one instrument before any read. The reads then show each write was kept,
// including OB, whose setting RN reports.
TEST(SimCommands, WritesAreReadBack) {
    SimDriver sim;
    sim.ask("WS,16");
    sim.ask("WL,5");
    sim.ask("WI,20");
    sim.ask("WF,2");
    sim.ask("WG,2");
    sim.ask("WW,2");
    sim.ask("WX,3");
    sim.ask("WR,1");
    sim.ask("WQ,31-06-09T06:00");
    sim.ask("WB,2");
    sim.ask("OB,1");
    EXPECT_EQ(sim.ask("RS"), "$RS,16\r");
    EXPECT_EQ(sim.ask("RL"), "$RL,5\r");
    EXPECT_EQ(sim.ask("RI"), "$RI,20\r");
    EXPECT_EQ(sim.ask("RF"), "$RF,2\r");
    EXPECT_EQ(sim.ask("RG"), "$RG,2\r");
    EXPECT_EQ(sim.ask("RW"), "$RW,2\r");
    EXPECT_EQ(sim.ask("RX"), "$RX,3\r");
    EXPECT_EQ(sim.ask("RR"), "$RR,1\r");
    EXPECT_EQ(sim.ask("RQ"), "$RQ,2031-06-09T06:00\r");
    EXPECT_EQ(sim.ask("RB"), "$RB,2\r");
    EXPECT_EQ(sim.ask("RN"), "$RN,1\r");
}

// "$RT," takes four characters, so the year sits at 4–7, month at 9, day at 12, hour at 15, minute
// at 18 and second at 21. That needs at least 23 characters.
TEST(SimCommands, ReplyPositionsAreFixed) {
    SimDriver sim;
    const std::string rt = sim.ask("RT");
    ASSERT_GE(rt.size(), 23u);
    EXPECT_EQ(rt.substr(4, 4), "2026");
    EXPECT_EQ(rt.substr(9, 2), "03");
    EXPECT_EQ(rt.substr(12, 2), "05");
    EXPECT_EQ(rt.substr(15, 2), "07");
    EXPECT_EQ(rt.substr(18, 2), "04");
    EXPECT_EQ(rt.substr(21, 2), "09");
    // The pressure range code at position 18 of "$RH" (fifteenth character).
    for (int range : {1, 3, 10}) {
        sim::Config c;
        c.pressureRange = range;
        SimDriver other(c);
        const std::string rh = other.ask("RH");
        // atoi starts at offset 18 and stops at the next non-digit, so range 10 reads as 10.
        EXPECT_EQ(std::atoi(rh.c_str() + 18), range);
        // Minus the closing CR, the reply must fit in 25 characters.
        EXPECT_LE(rh.size() - 1, 25u) << "a reply the program reads whole";
    }
}

// After 61.5 s, 07:04:09 reads 07:05:10, and the half second does not show. The two-digit year 24
// reads back as 2024, and one second past 23:59:59 carries into 2025-01-01.
TEST(SimCommands, ClockRunsFromWhereItWasSet) {
    SimDriver sim;
    sim.wait(61.5);
    EXPECT_EQ(sim.ask("RT"), "$RT,2026-03-05T07:05:10\r");
    EXPECT_EQ(sim.ask("WT,24-12-31T23:59:59"), "$WT,1\r");
    sim.wait(1.0);
    EXPECT_EQ(sim.ask("RZ"), "$RZ,2025-01-01T00:00:00\r");
}

// The budget is sample rate times device count. 32×3 = 96 and 32×4 = 128 fit, but 32×5 = 160 is
// refused. 16×7 = 112 fits, but 32×7 = 224 is refused. A refused write echoes the kept value.
TEST(SimCommands, DeviceBudgetLimitsRateAndSensors) {
    SimDriver sim;                            // three devices
    EXPECT_EQ(sim.ask("WS,32"), "$WS,32\r");  // 96
    EXPECT_EQ(sim.ask("WX,1"), "$WX,1\r");    // 128
    EXPECT_EQ(sim.ask("WX,2"), "$WX,1\r");    // 160: refused
    EXPECT_EQ(sim.ask("WE,2"), "$WE,2\r");    // three devices again
    EXPECT_EQ(sim.ask("WE,1"), "$WE,1\r");    // four: fits
    EXPECT_EQ(sim.ask("WS,16"), "$WS,16\r");
    EXPECT_EQ(sim.ask("WX,4"), "$WX,4\r");    // seven at 16 Hz
    EXPECT_EQ(sim.ask("WS,32"), "$WS,16\r");  // 224: refused
}

// Parts that are not fitted read 0 and refuse to be switched on, which leaves one device in the
// count.
TEST(SimCommands, AbsentPartsAnswerZero) {
    sim::Config c;
    c.tempChannelFitted = false;
    c.waterTempFitted = false;
    c.shorePortFitted = false;
    SimDriver sim(c);
    EXPECT_EQ(sim.ask("RC"), "$RC,0\r");
    EXPECT_EQ(sim.ask("RW"), "$RW,0\r");
    EXPECT_EQ(sim.ask("RO"), "$RO,0\r");
    EXPECT_EQ(sim.ask("WC,1"), "$WC,0\r");
    EXPECT_EQ(sim.ask("WW,1"), "$WW,0\r");
    EXPECT_EQ(sim.ask("OS,1"), "$OS,0\r");
    EXPECT_EQ(sim.state().deviceCount(), 1);
}

// A CR or LF alone ends a line, and a command may arrive in pieces. The empty line between CR and
// LF gets no reply. Replies to several lines come back together in one poll.
TEST(SimCommands, FramingToleratesLoneTerminatorsAndSplitWrites) {
    SimDriver sim;
    sim.engine.receive("RS\r", 0.0);
    EXPECT_EQ(sim.engine.poll(0.0), "$RS,4\r");
    sim.engine.receive("RL\n", 0.0);
    EXPECT_EQ(sim.engine.poll(0.0), "$RL,0\r");
    sim.engine.receive("W", 0.0);
    sim.engine.receive("S,2\r", 0.0);
    sim.engine.receive("\nRS\r\nRI\r\n", 0.0);
    EXPECT_EQ(sim.engine.poll(0.0), "$WS,2\r$RS,2\r$RI,60\r");
    // An over-long line is dropped, and the next line is read normally.
    sim.engine.receive(std::string(200, 'x') + "\r\nRS\r\n", 0.0);
    // The WS,2 written earlier still holds, so RS reports 2.
    EXPECT_EQ(sim.engine.poll(0.0), "$RS,2\r");
}

// Ten hours take the reading from 16.80 to 16.70.
TEST(SimCommands, BatteryFallsSlowly) {
    SimDriver sim;
    sim.wait(10 * 3600.0);
    EXPECT_EQ(sim.ask("RV"), "$RV,16.70\r");
}

}  // namespace
