// End to end over a real pseudo-terminal: the program on the Qt face
// (offscreen) and kelvara-sim as the instrument. Connect and read the whole
// configuration; lose the instrument and watch the reopen cycle; start the
// instrument again on the same path and see the link come back.
//
// Every wait is for a condition, with a generous limit, so a slow or loaded
// machine passes too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "tests/qt/e2e_fixture.h"
#include "ui/kelvara_ids.h"

namespace {

class LinkEndToEnd : public e2e::EndToEndTest {
protected:
    // kelvara-sim at 1 Hz on the fixed link path; true when it came up.
    bool startSimulator() {
        sim_.emplace(std::vector<std::string>{"--link", link(), "--rate", "1"});
        return !sim_->device().empty();
    }
    std::string link() const { return file("instrument"); }

    std::optional<e2e::Simulator> sim_;
};

TEST_F(LinkEndToEnd, ConnectsLosesTheInstrumentAndReconnectsOnTheSamePath) {
    ASSERT_TRUE(startSimulator()) << "kelvara-sim did not come up";
    const int number = choosePort(link());
    ASSERT_EQ(comPort, number) << "the pseudo-terminal could not be opened";

    // The whole configuration is read, then the link shows as connected.
    ASSERT_TRUE(Pump(60000, [&] { return status() == "Connected"; })) << status();
    std::string partNumber;
    GetCtrlVal(panel, PANEL_PARTNUMBER, &partNumber);
    EXPECT_FALSE(partNumber.empty());
    for (int c : {PANEL_PARTNUMBER, PANEL_FIRMWAREVERSION, PANEL_SERIALNUMBER, PANEL_SAMPLERATE,
                  PANEL_BURSTLENGTH, PANEL_SETYEAR, PANEL_BATTERYVOLTAGE, PANEL_ACTIVEFILENUMBER,
                  PANEL_LINKLED})
        EXPECT_FALSE(dimmed(c)) << ControlName(c);
    EXPECT_EQ(awaitingReply, 0);

    // The instrument goes away: the link drops and the port is reopened in vain,
    // again and again, without the program giving up the port number.
    sim_->stop();
    ASSERT_TRUE(Pump(60000, [&] { return status() == "Not Connected"; }));
    EXPECT_TRUE(dimmed(PANEL_PARTNUMBER));
    // Each cycle re-sends the first read four times, reopens the port (which
    // fails while nothing is there) and starts over, counting from 0 again.
    int restarts = 0;
    int previousRetries = retryCount;
    EXPECT_TRUE(Pump(60000, [&] {
        if (retryCount < previousRetries) ++restarts;
        previousRetries = retryCount;
        return restarts >= 2;
    }));
    EXPECT_EQ(status(), "Not Connected");
    EXPECT_EQ(comPort, number);

    // Back on the same path: the next reopen finds it and the read starts over.
    ASSERT_TRUE(startSimulator()) << "kelvara-sim did not come up again";
    ASSERT_TRUE(Pump(90000, [&] { return status() == "Connected"; })) << status();
    EXPECT_FALSE(dimmed(PANEL_PARTNUMBER));
}

// The instrument's end is noticed on the read side of the port (a hang-up),
// not at a write that fails later: the panel tells of the lost link with the
// status, its light and the line beside it together. (How soon: bench_link_lost.)
TEST_F(LinkEndToEnd, AnInstrumentThatEndsIsShownLostFromTheReadSide) {
    ASSERT_TRUE(startSimulator()) << "kelvara-sim did not come up";
    ASSERT_EQ(choosePort(link()), comPort);
    ASSERT_TRUE(Pump(60000, [&] { return status() == "Connected"; })) << status();
    auto reason = [&] {
        std::string text;
        GetCtrlVal(panel, PANEL_LINKREASON, &text);
        return text;
    };
    sim_->stop();
    ASSERT_TRUE(Pump(30000, [&] { return reason().rfind("Lost the instrument on ", 0) == 0; }))
        << status() << " beside " << reason();
    EXPECT_EQ(status(), "Not Connected");
    EXPECT_TRUE(dimmed(PANEL_LINKLED));
}

}  // namespace
