// No input holds the panel: whatever bytes arrive, no callback holds the
// user interface for long (on the virtual clock, the time a callback's waits
// take is the time a click would wait). Lines that answer nothing pending
// wait for nothing; the pauses before re-sends fit in a tenth of a second per
// call; reopening the port waits in no callback; the layer calls the reader
// again for the lines it left.
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "link/protocol.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kPort = KelvaraHarness::kPort;

class NoInputHoldsThePanel : public ::testing::Test {
protected:
    void SetUp() override {
        h.openPort();    // no far end: nothing answers
        h.advance(1.0);  // the first tick writes the keep-alive, which waits for its echo
        ASSERT_EQ(awaitingReply, 1);
        ASSERT_STREQ(lastCommand, "WZ,2\r\n");
        h.written();
        headless::ResetLongestCallbackHold();
    }
    void receive(const std::string& bytes) {
        h.send(bytes);
        headless::RunPending();
    }
    KelvaraHarness h;
};

// Noise and replies out of order answer nothing pending: no pause, no re-send
// (the supervisor re-sends at its tick), whatever their row makes of them.
TEST_F(NoInputHoldsThePanel, ALineThatAnswersNothingPendingWaitsForNothing) {
    for (const char* line : {"$RG,3", "$RC,7", "$WT,0", "$WQ,5", "$XY,1", "$", "$W", "$OX,1",
                             "$RZ,2024-03-05T10:00:05", "$Rq,1"}) {
        SCOPED_TRACE(line);
        const double before = headless::Now();
        receive(std::string(line) + "\r");
        EXPECT_EQ(headless::Now(), before) << "a pause inside the callback";
        EXPECT_EQ(h.written(), "");
        EXPECT_EQ(awaitingReply, 1);
    }
    EXPECT_EQ(headless::LongestCallbackHold(), 0.0);
    EXPECT_EQ(retryCount, 0);
    // The keep-alive is still asked again, at the supervisor's pace (the
    // second tick after the first ask).
    h.advance(2.0);
    EXPECT_EQ(h.written(), "WZ,2\r\n");
}

// Bursts the line can carry: error lines, refusals of the awaited command,
// random bytes. Each call holds the panel for about a tenth of a second at
// most (one pause may begin just before the limit), the reopen after the fifth
// attempt included.
TEST_F(NoInputHoldsThePanel, NoBurstHoldsACallbackForMoreThanATenth) {
    std::string errors, refusals, noise;
    for (int i = 0; i < 40; ++i) errors += "E\r";
    for (int i = 0; i < 40; ++i) refusals += "$WZ,2x\r";  // the awaited echo, garbled
    unsigned seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>((seed >> 16) & 0xFF);
    }
    for (const std::string* burst : {&errors, &refusals, &noise}) {
        receive(*burst);
        h.advance(2.0);  // the ticks reopen and start over as they will
        EXPECT_LE(headless::LongestCallbackHold(), 0.15 + 1e-9);
        headless::ResetLongestCallbackHold();
    }
}

// Without an instrument the supervisor re-sends, closes and reopens the port
// again and again: no tick waits for the port to rest.
TEST_F(NoInputHoldsThePanel, ReopeningThePortHoldsNoTick) {
    int reopened = 0;
    bool wasOpen = true;
    for (int i = 0; i < 300; ++i) {  // 30 s
        h.advance(0.1);
        const bool open = headless::PortIsOpen(kPort);
        if (open && !wasOpen) ++reopened;
        wasOpen = open;
    }
    EXPECT_GE(reopened, 3);
    EXPECT_LT(headless::LongestCallbackHold(), 0.05);
}

}  // namespace
