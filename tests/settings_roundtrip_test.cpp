// Settings changed against the simulated instrument on the virtual clock: each
// command reaches the instrument, and its echo brings the control back with
// the value the instrument took.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "link/link_state.h"
#include "tests/harness/harness.h"

namespace {

// Runs each test against the simulator on the virtual clock. Setup opens the port and allows up to
// 60 virtual seconds for linkState to reach 4.
class SettingsRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        h.attachSimulator();
        h.openPort();
        ASSERT_TRUE(until([] { return linkState == 4; }, 60.0)) << "never connected";
    }
    // Checks the condition and, while it is false, advances 0.05 s, until the time runs out. A
    // final check counts a condition met in the last step. A limit of 5.0 s gives 100 steps.
    bool until(const std::function<bool()>& condition, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (condition()) return true;
            h.advance(0.05);
        }
        return condition();
    }
    // A setting counts as confirmed once its control is usable again and no reply is pending.
    bool confirmed(int control) {
        return until([&] { return !h.dimmed(control) && awaitingReply == 0; }, 5.0);
    }
    // Joins every write on the port in order without taking them, unlike TakeWritten.
    std::string allWritten() const {
        std::string bytes;
        for (const auto& w : headless::Writes(KelvaraHarness::kPort)) bytes += w.bytes;
        return bytes;
    }

    KelvaraHarness h;
};

TEST_F(SettingsRoundTrip, EachSettingIsEchoedAndTheControlComesBack) {
    struct Step {
        int control, value;
        const char* command;
    };
    // A switch set to 0 goes out as 2: TIMETAG 0 sends WG,2, and OUTPUTLOCAL 0 sends OL,2.
    const Step steps[] = {
        {PANEL_SAMPLERATE, 4, "WS,4\r\n"},
        {PANEL_BURSTINTERVAL, 30, "WI,30\r\n"},
        {PANEL_BURSTLENGTH, 10, "WL,10\r\n"},
        {PANEL_NEWFILE, 1, "WF,1\r\n"},
        {PANEL_TIMETAG, 0, "WG,2\r\n"},
        {PANEL_WATERTEMP, 0, "WW,2\r\n"},
        {PANEL_EXTPRESSURESENSORS, 2, "WX,2\r\n"},
        {PANEL_FILESTARTTIME, 0, "WR,2\r\n"},
        {PANEL_BLUEPOWER, 1, "WB,1\r\n"},
        {PANEL_OUTPUTLOCAL, 1, "OL,1\r\n"},
        {PANEL_OUTPUTLOCAL, 0, "OL,2\r\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        // Drains the bytes written so far, so the search below sees only this step's command.
        headless::TakeWritten(KelvaraHarness::kPort);
        ASSERT_GE(h.commit(s.control, s.value), 0) << "control refused the commit";
        EXPECT_TRUE(h.dimmed(s.control));
        EXPECT_TRUE(confirmed(s.control));
        // After the echo, the control shows the value that was committed.
        EXPECT_EQ(h.intVal(s.control), s.value);
        EXPECT_NE(headless::TakeWritten(KelvaraHarness::kPort).find(s.command), std::string::npos);
    }
}

TEST_F(SettingsRoundTrip, StartTimeAndClockAreConfirmed) {
    // Committing only the year must still bring back all five start-time fields as confirmed.
    h.commit(PANEL_STARTYEAR, 2031);
    for (int field :
         {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR, PANEL_STARTMINUTE})
        EXPECT_TRUE(confirmed(field)) << field;
    EXPECT_EQ(h.intVal(PANEL_STARTYEAR), 2031);

    h.commit(PANEL_SYNCTOPC);
    EXPECT_TRUE(confirmed(PANEL_SETSECOND));
    // Only the prefix up to the hour of the sync command is matched.
    EXPECT_NE(allWritten().find("WT,26-03-05T07:"), std::string::npos);

    // Just synchronised: the instrument's clock agrees with the PC's.
    h.commit(PANEL_COMPCLOCK);
    // Right after the sync, the delta must come back within one second of zero.
    EXPECT_TRUE(confirmed(PANEL_CLOCKDELTA));
    EXPECT_LE(std::abs(std::atof(h.textVal(PANEL_CLOCKDELTA).c_str())), 1.0)
        << h.textVal(PANEL_CLOCKDELTA);
}

}  // namespace
