// Write and confirm as every settings control uses it: what goes on the wire,
// when, what the control shows while the instrument has not answered, and
// that a right click only ever shows help.
#include <cstdio>

#include "link/link_state_owner.h"
#include "tests/settings_fixture.h"

namespace {

// One switch commit: the control, the value set on it, and the exact line expected on the wire.
struct SwitchCase {
    int control, value;
    const char* wire;
};

// A switch's 1 goes out as 1 and its 0 as 2, so the protocol never sees 0. The control itself
// keeps 0 or 1. Each control has its own two-letter prefix.
TEST_F(SettingsTest, SwitchesGoOutAsOneForOnAndTwoForOffNeverZero) {
    const SwitchCase cases[] = {
        {PANEL_TIMETAG, 0, "WG,2\r\n"},        {PANEL_TIMETAG, 1, "WG,1\r\n"},
        {PANEL_PRESSURESENSOR, 0, "WE,2\r\n"}, {PANEL_TEMPSENSOR, 0, "WC,2\r\n"},
        {PANEL_WATERTEMP, 0, "WW,2\r\n"},      {PANEL_FILESTARTTIME, 0, "WR,2\r\n"},
        {PANEL_FILESTARTTIME, 1, "WR,1\r\n"},  {PANEL_BLUEPOWER, 0, "WB,2\r\n"},
        {PANEL_BLUEPOWER, 1, "WB,1\r\n"},      {PANEL_OUTPUTLOCAL, 0, "OL,2\r\n"},
        {PANEL_OUTPUTLOCAL, 1, "OL,1\r\n"},    {PANEL_OUTPUTBLUE, 0, "OB,2\r\n"},
        {PANEL_OUTPUTSHORE, 1, "OS,1\r\n"},    {PANEL_OUTPUTSHORE, 0, "OS,2\r\n"},
    };
    set(PANEL_SAMPLERATE, 1);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.wire);
        // Each case starts undimmed with no reply pending, as if the previous command had been
        // answered, so every commit is checked on its own.
        SetCtrlAttribute(panel(), c.control, ATTR_DIMMED, 0);
        LinkStateToChange().awaitingReply = 0;
        double before = headless::Now();

        h.commit(c.control, c.value);

        EXPECT_EQ(wire(), c.wire);
        EXPECT_STREQ(lastCommand, c.wire);
        EXPECT_EQ(awaitingReply, 1);
        EXPECT_TRUE(h.dimmed(c.control));
        EXPECT_EQ(h.intVal(c.control), c.value);
        ASSERT_FALSE(headless::Writes(kPort).empty());
        // Switch writes leave 0.1 s after the commit on the headless clock, unlike the immediate
        // start-time write.
        EXPECT_NEAR(headless::Writes(kPort).back().time - before, 0.1, 1e-6)
            << "written 0.1 s after the commit";
    }
    EXPECT_TRUE(headless::Popups().empty()) << "switching the radio off asks nothing";
}

// With comPort 0, every commit still dims its control and marks a reply as awaited, but nothing
// reaches the port. The clock read dims PANEL_SETSECOND and the battery read dims
// PANEL_BATTERYVOLTAGE.
TEST_F(SettingsTest, WithoutAPortTheControlWaitsDimmedAndNothingIsWritten) {
    LinkStateToChange().comPort = 0;
    set(PANEL_SAMPLERATE, 1);
    h.commit(PANEL_SAMPLERATE, 8);
    h.commit(PANEL_OUTPUTBLUE, 1);
    h.commit(PANEL_STARTMINUTE, 30);
    h.commit(PANEL_READCLOCK);
    h.commit(PANEL_READBATTERY);

    for (int control : {PANEL_SAMPLERATE, PANEL_OUTPUTBLUE, PANEL_STARTMINUTE, PANEL_SETSECOND,
                        PANEL_BATTERYVOLTAGE})
        EXPECT_TRUE(h.dimmed(control)) << control;
    EXPECT_EQ(awaitingReply, 1);
    // Each commit overwrites the recorded command even without a port. The battery read came last,
    // so "RV" is what remains.
    EXPECT_STREQ(lastCommand, "RV\r\n");
    EXPECT_TRUE(headless::Writes(kPort).empty());
}

// A right click shows the control's help topic and does nothing else: no value
// read into a command, nothing sent, nothing dimmed.
TEST_F(SettingsTest, RightClickOnlyShowsHelp) {
    // A control and the exact title its help popup must carry.
    struct HelpCase {
        int control;
        const char* title;
    };
    // Several controls share one topic. All five start fields show "START TIME", and both the sync
    // and compare clock buttons show "SYNCHRONIZE CLOCK TO PC".
    const HelpCase cases[] = {
        {PANEL_SAMPLERATE, "SAMPLING SETTINGS"},
        {PANEL_BURSTLENGTH, "SAMPLING SETTINGS"},
        {PANEL_BURSTINTERVAL, "SAMPLING SETTINGS"},
        {PANEL_NEWFILE, "SAMPLING SETTINGS"},
        {PANEL_TIMETAG, "SAMPLING SETTINGS"},
        {PANEL_PRESSURESENSOR, "PRESSURE SENSOR"},
        {PANEL_TEMPSENSOR, "TEMPERATURE SENSOR"},
        {PANEL_WATERTEMP, "WATER TEMPERTURE"},
        {PANEL_EXTPRESSURESENSORS, "EXTERNAL PRESSURE SENSOR"},
        {PANEL_FILESTARTTIME, "START TIME"},
        {PANEL_STARTYEAR, "START TIME"},
        {PANEL_STARTMONTH, "START TIME"},
        {PANEL_STARTDAY, "START TIME"},
        {PANEL_STARTHOUR, "START TIME"},
        {PANEL_STARTMINUTE, "START TIME"},
        {PANEL_SYNCTOPC, "SYNCHRONIZE CLOCK TO PC"},
        {PANEL_SETCLOCK, "MANUALLY SET CLOCK"},
        {PANEL_READCLOCK, "READ CLOCK"},
        {PANEL_COMPCLOCK, "SYNCHRONIZE CLOCK TO PC"},
        {PANEL_SETYEAR, "DATE AND TIME"},
        {PANEL_SETMONTH, "DATE AND TIME"},
        {PANEL_SETDAY, "DATE AND TIME"},
        {PANEL_SETHOUR, "DATE AND TIME"},
        {PANEL_SETMINUTE, "DATE AND TIME"},
        {PANEL_SETSECOND, "DATE AND TIME"},
        {PANEL_BLUEPOWER, "BLUE POWER"},
        {PANEL_READBATTERY, "READ"},
        {PANEL_BATTERYVOLTAGE, "BATTERY VOLTAGE"},
        {PANEL_BATTERYTYPESELECT, "BATTERY VOLTAGE"},
        {PANEL_OUTPUTLOCAL, "OUTPUT DATA"},
        {PANEL_OUTPUTBLUE, "OUTPUT DATA"},
        {PANEL_OUTPUTSHORE, "OUTPUT DATA"},
        {PANEL_OUTPUTDATA, "OUTPUT DATA DISPLAY"},
    };
    set({{PANEL_SAMPLERATE, 32},
         {PANEL_PRESSURESENSOR, 1},
         {PANEL_TEMPSENSOR, 1},
         {PANEL_WATERTEMP, 1},
         {PANEL_EXTPRESSURESENSORS, 15}});  // far over the budget
    // A known last command and no pending reply let the test prove afterwards that no click
    // recorded or awaited a command.
    std::snprintf(LinkStateToChange().lastCommand, kLastCommandSize, "RS\r\n");
    LinkStateToChange().awaitingReply = 0;
    // Saved limits show afterwards that right clicks recomputed neither the day limit nor the
    // meter range.
    double maximumDay = h.doubleAttr(PANEL_STARTDAY, ATTR_MAX_VALUE);
    double meterMaximum = h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MAX_VALUE);

    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared before each click, so exactly one popup per click is required.
        headless::ClearPopups();
        h.rightClick(c.control);
        ASSERT_EQ(headless::Popups().size(), 1u);
        EXPECT_EQ(lastPopupTitle(), c.title);
    }

    EXPECT_TRUE(headless::Writes(kPort).empty());
    EXPECT_STREQ(lastCommand, "RS\r\n");
    EXPECT_EQ(awaitingReply, 0);
    for (const HelpCase& c : cases) EXPECT_FALSE(h.dimmed(c.control)) << c.control;
    // The over-budget rate and sensor count set above are still as set, so no right click adjusted
    // them.
    EXPECT_EQ(h.intVal(PANEL_SAMPLERATE), 32);
    EXPECT_EQ(h.intVal(PANEL_EXTPRESSURESENSORS), 15);
    EXPECT_EQ(h.doubleAttr(PANEL_STARTDAY, ATTR_MAX_VALUE), maximumDay);
    EXPECT_EQ(h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MAX_VALUE), meterMaximum);
}

}  // namespace
