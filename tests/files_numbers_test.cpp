// The flash-card file controls: reading the active file number, starting a
// new file, and what the instrument's answers enable.
#include "link/link_state_owner.h"
#include "tests/files_support.h"

namespace files_test {
namespace {

using FileNumbersTest = FilesTest;

TEST_F(FileNumbersTest, ReadAndNewFileCommandsDimTheirControls) {
    h.openPort();
    h.written();
    SetCtrlAttribute(h.panel(), PANEL_READACTIVEFILE, ATTR_DIMMED, 0);
    SetCtrlAttribute(h.panel(), PANEL_STARTNEWFILE, ATTR_DIMMED, 0);
    h.commit(PANEL_READACTIVEFILE);
    EXPECT_EQ(h.written(), "RP\r\n");
    EXPECT_EQ(awaitingReply, 1);
    for (int control :
         {PANEL_ACTIVEFILENUMBER, PANEL_STARTNEWFILE, PANEL_UPLOADFILENUMBER, PANEL_UPLOADFILE})
        EXPECT_TRUE(h.dimmed(control)) << control;

    SetCtrlAttribute(h.panel(), PANEL_STARTNEWFILE, ATTR_DIMMED, 0);
    LinkStateToChange().awaitingReply = 0;
    h.commit(PANEL_STARTNEWFILE);
    EXPECT_EQ(h.written(), "WP,1\r\n");
    EXPECT_EQ(awaitingReply, 1);
    EXPECT_TRUE(h.dimmed(PANEL_STARTNEWFILE));
}

// The read button puts "RP" on the wire, so it is usable only with a link:
// dimmed from the start until the configuration read has filled the number.
TEST_F(FileNumbersTest, ReadButtonWaitsForTheLink) {
    EXPECT_TRUE(h.dimmed(PANEL_READACTIVEFILE));
    h.openPort();
    h.advance(1.0);
    EXPECT_TRUE(h.dimmed(PANEL_READACTIVEFILE));
    EXPECT_LT(h.commit(PANEL_READACTIVEFILE), 0);
    EXPECT_EQ(h.written().find("RP"), std::string::npos);
}

TEST_F(FileNumbersTest, RepliesEnableWhatTheNumberAllows) {
    struct Case {
        const char* reply;
        bool newFileEnabled;
        bool uploadEnabled;
        int uploadMax;  // checked when the upload controls are enabled
    };
    h.openPort();
    for (const Case& c : {Case{"$RP,0\r", false, false, 0}, Case{"$RP,1\r", true, false, 0},
                          Case{"$RP,5\r", true, true, 4}, Case{"$WP,0\r", true, false, 0},
                          Case{"$WP,12\r", true, true, 11}}) {
        SCOPED_TRACE(c.reply);
        for (int control : {PANEL_ACTIVEFILENUMBER, PANEL_READACTIVEFILE, PANEL_STARTNEWFILE,
                            PANEL_UPLOADFILENUMBER, PANEL_UPLOADFILE})
            SetCtrlAttribute(h.panel(), control, ATTR_DIMMED, 1);
        LinkStateToChange().awaitingReply = 1;
        h.send(c.reply);
        headless::RunPending();
        EXPECT_EQ(awaitingReply, 0);
        EXPECT_FALSE(h.dimmed(PANEL_ACTIVEFILENUMBER));
        EXPECT_FALSE(h.dimmed(PANEL_READACTIVEFILE));
        EXPECT_EQ(h.dimmed(PANEL_STARTNEWFILE), !c.newFileEnabled);
        EXPECT_EQ(h.dimmed(PANEL_UPLOADFILENUMBER), !c.uploadEnabled);
        EXPECT_EQ(h.dimmed(PANEL_UPLOADFILE), !c.uploadEnabled);
        if (c.uploadEnabled) {
            EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), c.uploadMax + 1);
            EXPECT_EQ(h.intAttr(PANEL_UPLOADFILENUMBER, ATTR_MAX_VALUE), c.uploadMax);
        }
    }
}

}  // namespace
}  // namespace files_test
