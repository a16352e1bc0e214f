// The delayed start time: the calendar rule, the command sent for the five
// fields, and the start time read back one minute later.
#include "tests/settings_fixture.h"

namespace {

// The table pins the day count per month: February has 29 days in every year divisible by four,
// 2100 included, and 28 otherwise. Out-of-range months 0 and 13 give 31.
TEST(DaysInMonth, FollowsTheInstrumentsCalendar) {
    struct Case {
        int year, month, days;
    };
    for (Case c : {Case{2024, 1, 31}, Case{2024, 2, 29}, Case{2023, 2, 28}, Case{2000, 2, 29},
                   Case{2100, 2, 29} /* no century rule */, Case{2024, 4, 30}, Case{2024, 6, 30},
                   Case{2024, 9, 30}, Case{2024, 11, 30}, Case{2024, 12, 31}, Case{2023, 13, 31},
                   Case{2023, 0, 31}})
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

class StartTimeTest : public SettingsTest {
protected:
    // Fills all five start fields at once so each test begins from a full known date. The command
    // goes out only when a test commits one of the fields.
    void setStart(int year, int month, int day, int hour, int minute) {
        set({{PANEL_STARTYEAR, year},
             {PANEL_STARTMONTH, month},
             {PANEL_STARTDAY, day},
             {PANEL_STARTHOUR, hour},
             {PANEL_STARTMINUTE, minute}});
    }
    // Listed in command order, year to minute, so loops can pair each field with the matching
    // expected value by index.
    static constexpr int kFields[] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY,
                                      PANEL_STARTHOUR, PANEL_STARTMINUTE};
};

// A day past the month's end is clamped only in the command: 30 February becomes 29 in 2024 and 28
// in 2023. The control still holds 30.
TEST_F(StartTimeTest, ADayPastTheMonthsEndIsSentAsItsLastDay) {
    setStart(2024, 2, 30, 10, 0);
    h.commit(PANEL_STARTMINUTE);
    EXPECT_EQ(wire(), "WQ,24-02-29T10:00\r\n");
    EXPECT_EQ(h.intVal(PANEL_STARTDAY), 30) << "the field itself is left alone";

    // The first commit left all five fields dimmed. Undimming them returns the panel to its ready
    // state before the second commit.
    for (int field : kFields) SetCtrlAttribute(panel(), field, ATTR_DIMMED, 0);
    setStart(2023, 2, 30, 10, 0);
    h.commit(PANEL_STARTHOUR);
    EXPECT_EQ(wire(), "WQ,23-02-28T10:00\r\n");
}

// Committing any one field sends the whole date as yy-mm-dd plus hh:mm. The write happens at once,
// unlike the 0.1 s delay on switch writes. The command is recorded as awaiting a reply.
TEST_F(StartTimeTest, AnyFieldSendsAllFiveAtOnceAndDimsThem) {
    setStart(2031, 6, 9, 6, 0);
    // Red text marks a field being typed in. The commit must turn it back to black and hide the
    // hint.
    SetCtrlAttribute(panel(), PANEL_STARTMINUTE, ATTR_TEXT_COLOR, VAL_RED);
    double before = headless::Now();

    h.commit(PANEL_STARTMINUTE);

    EXPECT_EQ(wire(), "WQ,31-06-09T06:00\r\n");
    EXPECT_STREQ(lastCommand, "WQ,31-06-09T06:00\r\n");
    EXPECT_EQ(awaitingReply, 1);
    EXPECT_DOUBLE_EQ(headless::Writes(kPort).back().time, before) << "no wait before the write";
    for (int field : kFields) EXPECT_TRUE(h.dimmed(field)) << field;
    EXPECT_EQ(h.textColor(PANEL_STARTMINUTE), 0x000000);
    EXPECT_FALSE(h.visible(PANEL_STARTTIMEHINT));
}

// January to April lowers the day maximum from 31 to 30, so the day 31 set earlier goes out as 30.
TEST_F(StartTimeTest, TheMonthSetsTheDayLimit) {
    setStart(2024, 1, 31, 12, 0);
    h.commit(PANEL_STARTMONTH, 4);
    EXPECT_EQ(h.intAttr(PANEL_STARTDAY, ATTR_MAX_VALUE), 30);
    EXPECT_EQ(wire(), "WQ,24-04-30T12:00\r\n");

    for (int field : kFields) SetCtrlAttribute(panel(), field, ATTR_DIMMED, 0);
    set(PANEL_STARTMONTH, 2);
    // With February already chosen, a year change also recomputes the limit: 2023 gives 28.
    h.commit(PANEL_STARTYEAR, 2023);
    EXPECT_EQ(h.intAttr(PANEL_STARTDAY, ATTR_MAX_VALUE), 28);
}

// Typing in any start field turns it red and shows the hint. Leaving the field restores black and
// hides the hint. None of this writes to the port.
TEST_F(StartTimeTest, TypingShowsTheHintInRed) {
    for (int field : kFields) {
        h.keyPress(field);
        EXPECT_EQ(h.textColor(field), 0xFF0000);
        EXPECT_TRUE(h.visible(PANEL_STARTTIMEHINT));
        h.lostFocus(field);
        EXPECT_EQ(h.textColor(field), 0x000000);
        EXPECT_FALSE(h.visible(PANEL_STARTTIMEHINT));
    }
    EXPECT_EQ(wire(), "");
}

// The panel shows one minute after the reply, with carries across hour, day, month and year.
// 2024-12-31T23:59 becomes 2025-01-01 00:00. 2024-02-28T23:59 stays in February as the 29th
// because 2024 is a leap year. 2023-02-28T23:59 goes to 1 March.
TEST_F(StartTimeTest, ReadBackShowsOneMinuteLaterWithCarries) {
    struct Case {
        const char* reply;
        int year, month, day, hour, minute;
    };
    const Case cases[] = {
        {"$RQ,2024-12-31T23:59", 2025, 1, 1, 0, 0}, {"$RQ,2024-02-28T23:59", 2024, 2, 29, 0, 0},
        {"$RQ,2023-02-28T23:59", 2023, 3, 1, 0, 0}, {"$RQ,2024-04-30T23:59", 2024, 5, 1, 0, 0},
        {"$RQ,2024-06-09T05:59", 2024, 6, 9, 6, 0}, {"$RQ,2031-06-09T06:00", 2031, 6, 9, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Everything is dimmed first so the test can see the read-back undim the five fields and
        // the hint.
        for (int field : kFields) SetCtrlAttribute(panel(), field, ATTR_DIMMED, 1);
        SetCtrlAttribute(panel(), PANEL_STARTTIMEHINT, ATTR_DIMMED, 1);

        StartTimeReadBack(c.reply);

        const int expected[] = {c.year, c.month, c.day, c.hour, c.minute};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(h.intVal(kFields[i]), expected[i]) << i;
            EXPECT_FALSE(h.dimmed(kFields[i])) << i;
        }
        EXPECT_FALSE(h.dimmed(PANEL_STARTTIMEHINT));
    }
    // Reading back a reply writes nothing to the port.
    EXPECT_EQ(wire(), "");
}

}  // namespace
