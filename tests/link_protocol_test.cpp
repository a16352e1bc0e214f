// Values at fixed positions of instrument lines, and the three ways a command
// is written.
#include <gtest/gtest.h>

#include <cstring>

#include "link/link_state_owner.h"
#include "link/protocol.h"
#include "tests/harness/harness.h"

namespace {

// Each case reads one line three ways at one position; position 4 is the first character after a
// "$XX," prefix.
TEST(LineValues, IntegersFractionsAndTextAtFixedPositions) {
    struct Case {
        const char* line;
        int position;
        int asInt;
        double asDouble;
        const char* asText;
    } cases[] = {
        {"$WS,8", 4, 8, 8.0, "8"},
        {"$RV,16.20", 4, 16, 16.20, "16.20"},
        {"$OI,  -42xyz", 4, -42, -42.0, "  -42xyz"},
        {"$RX,+7", 4, 7, 7.0, "+7"},
        {"$RS,", 4, 0, 0.0, ""},        // the value is missing
        {"$RS", 4, 0, 0.0, ""},         // the line ends before the position
        {"$R", 18, 0, 0.0, ""},         // far beyond the end
        {"$RL,abc", 4, 0, 0.0, "abc"},  // no digits
        {"$RV,.5", 4, 0, 0.5, ".5"},
        {"$RV,1e2", 4, 1, 100.0, "1e2"},
        {"$RV,0x10", 4, 0, 0.0, "0x10"},  // no hexadecimal
        {"$RV,inf", 4, 0, 0.0, "inf"},    // no infinities from noise
        {"$RL,99999999999", 4, 2147483647, 99999999999.0, "99999999999"},
        {"$RH,TKLM-031-118C-3-RQS", 18, 3, 3.0, "3-RQS"},
        {"$RH,TKLM-031-118C-10RQS", 18, 10, 10.0, "10RQS"},
        {"$RT,2024-03-05T14:07:09", 21, 9, 9.0, "09"},
        {"$RT,2024-03-05T14:07:09", -1, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.position));
        EXPECT_EQ(LineIntAt(c.line, c.position), c.asInt);
        EXPECT_DOUBLE_EQ(LineDoubleAt(c.line, c.position), c.asDouble);
        EXPECT_EQ(LineTextAt(c.line, c.position), c.asText);
    }
    // The third argument limits the length, so 4 characters give "2024".
    EXPECT_EQ(LineTextAt("$RT,2024-03-05T14:07:09", 4, 4), "2024");
    // A null line yields 0.
    EXPECT_EQ(LineIntAt(nullptr, 4), 0);
}

TEST(LineValues, NeverReadPastTheTerminator) {
    // Bytes after the NUL would give 7 if they were read.
    const char buffer[] = {'$', 'R', 'X', '\0', '7', '7', '7', '7', '7', '\0'};
    EXPECT_EQ(LineIntAt(buffer, 4), 0);
    EXPECT_EQ(LineDoubleAt(buffer, 5), 0.0);
    EXPECT_EQ(LineTextAt(buffer, 4), "");
}

class CommandWrites : public ::testing::Test {
protected:
    // The timer is stopped, the write log cleared and awaitingReply reset, so each test starts
    // with nothing pending.
    void SetUp() override {
        h.openPort();
        SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
        h.written();
        LinkStateToChange().awaitingReply = 0;
    }
    KelvaraHarness h;
};

// SendTracked records lastCommand, writes it and sets awaitingReply; SendThroughLastCommand
// records and writes but leaves awaitingReply; SendStraight only writes, leaving lastCommand as it
// was.
TEST_F(CommandWrites, TrackedThroughAndStraight) {
    // The longest command, the clock set, fits lastCommand with its CR LF.
    SendTracked("WT,24-03-05T14:07:09\r\n");
    EXPECT_EQ(std::strlen("WT,24-03-05T14:07:09\r\n"), 22u);
    EXPECT_STREQ(lastCommand, "WT,24-03-05T14:07:09\r\n");
    EXPECT_EQ(h.written(), "WT,24-03-05T14:07:09\r\n");
    EXPECT_EQ(awaitingReply, 1);

    LinkStateToChange().awaitingReply = 0;
    SendThroughLastCommand("OI,0007\r\n");
    EXPECT_STREQ(lastCommand, "OI,0007\r\n");
    EXPECT_EQ(h.written(), "OI,0007\r\n");
    EXPECT_EQ(awaitingReply, 0);

    SendStraight("WZ,2\r\n");
    EXPECT_STREQ(lastCommand, "OI,0007\r\n");
    EXPECT_EQ(h.written(), "WZ,2\r\n");
    EXPECT_EQ(awaitingReply, 0);
}

TEST_F(CommandWrites, WithoutAPortNothingIsWrittenButTheCommandIsAwaited) {
    const int port = comPort;
    // With comPort 0 nothing is written, yet SendTracked still records the command and sets
    // awaitingReply; the port is restored before the checks.
    LinkStateToChange().comPort = 0;
    SendTracked("RV\r\n");
    SendStraight("WZ,2\r\n");
    LinkStateToChange().comPort = port;
    EXPECT_EQ(h.written(), "");
    EXPECT_STREQ(lastCommand, "RV\r\n");
    EXPECT_EQ(awaitingReply, 1);
}

TEST_F(CommandWrites, AnOverlongCommandIsCutToFitNotOverrun) {
    // This 27-character command is cut to kLastCommandSize - 1 characters, which leaves room for
    // the terminator.
    SendTracked("WT,2024-03-05T14:07:09:99\r\n");
    EXPECT_EQ(std::strlen(lastCommand), kLastCommandSize - 1);
}

}  // namespace
