// The instrument clock: synchronising to the start of the next PC second (also
// across midnight), setting it from the fields, reading it, and the clock
// comparison.
#include "link/link_state_owner.h"
#include "tests/settings_fixture.h"

namespace {

// Adds to the settings fixture the six clock fields in the order of the WT command's parts, year
// to second, and a check of all six against one argument list.
class ClockTest : public SettingsTest {
protected:
    static constexpr int kFields[] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                                      PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
    void expectFields(int year, int month, int day, int hour, int minute, int second) {
        const int expected[] = {year, month, day, hour, minute, second};
        // The streamed index names the failing field on a mismatch: 0 for the year up to 5 for the
        // second.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(h.intVal(kFields[i]), expected[i]) << i;
    }
};

TEST_F(ClockTest, SyncSendsTheNextPcSecondTheMomentItStarts) {
    // At 42.3 s the next PC second, 43, starts 0.7 s later. The commit must wait for it before
    // writing, so the write is expected 0.7 s (within 2 ms) after the time taken just below.
    headless::SetLocalTime(2024, 3, 5, 10, 15, 42.3);
    double before = headless::Now();

    h.commit(PANEL_SYNCTOPC);

    // The year goes out with two digits: 2024 is sent as 24.
    EXPECT_EQ(wire(), "WT,24-03-05T10:15:43\r\n");
    EXPECT_EQ(awaitingReply, 1);
    ASSERT_EQ(headless::Writes(kPort).size(), 1u);
    EXPECT_NEAR(headless::Writes(kPort)[0].time - before, 0.7, 0.002)
        << "written right after the PC clock turns to 43";
    expectFields(2024, 3, 5, 10, 15, 43);
    // Each field stays dimmed while the command is pending, because awaitingReply is 1.
    for (int field : kFields) EXPECT_TRUE(h.dimmed(field)) << field;
}

TEST_F(ClockTest, SyncAcrossMidnightSendsADateThatBelongsToTheTime) {
    // The date rolls over together with the time. Year, month and day all become 2025-01-01, both
    // on the wire and in the fields.
    headless::SetLocalTime(2024, 12, 31, 23, 59, 59.6);
    h.commit(PANEL_SYNCTOPC);
    EXPECT_EQ(wire(), "WT,25-01-01T00:00:01\r\n");
    expectFields(2025, 1, 1, 0, 0, 1);
}

TEST_F(ClockTest, SetClockSendsTheFieldsAtOnce) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* wire;
    };
    // In the second case the 31st of April goes out as the 30th.
    const Case cases[] = {
        {2024, 3, 5, 14, 7, 9, "WT,24-03-05T14:07:09\r\n"},
        {2024, 4, 31, 8, 0, 0, "WT,24-04-30T08:00:00\r\n"},  // April has 30 days
        {2009, 1, 2, 3, 4, 5, "WT,09-01-02T03:04:05\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        // The previous case left the fields dimmed, so each pass first makes them usable again.
        for (int field : kFields) SetCtrlAttribute(panel(), field, ATTR_DIMMED, 0);
        // The day limit can follow the month and year last set. Raising it to 31 lets the day
        // field hold the 31 of the April case.
        SetCtrlAttribute(panel(), PANEL_SETDAY, ATTR_MAX_VALUE, 31);
        set({{PANEL_SETYEAR, c.year},
             {PANEL_SETMONTH, c.month},
             {PANEL_SETDAY, c.day},
             {PANEL_SETHOUR, c.hour},
             {PANEL_SETMINUTE, c.minute},
             {PANEL_SETSECOND, c.second}});
        double before = headless::Now();

        h.commit(PANEL_SETCLOCK);

        EXPECT_EQ(wire(), c.wire);
        EXPECT_STREQ(lastCommand, c.wire);
        // Unlike the sync, setting the clock writes at once, at the same virtual instant as the
        // commit.
        EXPECT_DOUBLE_EQ(headless::Writes(kPort).back().time, before);
        expectFields(c.year, c.month, c.day, c.hour, c.minute, c.second);
        for (int field : kFields) EXPECT_TRUE(h.dimmed(field)) << field;
    }
}

TEST_F(ClockTest, ReadAndCompareAskAgainOnARetry) {
    h.commit(PANEL_READCLOCK);
    EXPECT_EQ(wire(), "RT\r\n");
    EXPECT_STREQ(lastCommand, "RT\r\n");
    for (int field : kFields) EXPECT_TRUE(h.dimmed(field)) << field;

    // Clears the pending flag left by RT, so the compare starts from a link with no reply
    // outstanding.
    LinkStateToChange().awaitingReply = 0;
    h.commit(PANEL_COMPCLOCK);
    EXPECT_EQ(wire(), "RZ\r\n");
    EXPECT_STREQ(lastCommand, "RZ\r\n");
    EXPECT_EQ(awaitingReply, 1);
    // Only the delta display is dimmed by the compare. The check of the clock fields belongs to
    // the read above.
    EXPECT_TRUE(h.dimmed(PANEL_CLOCKDELTA));
}

TEST_F(ClockTest, YearAndMonthSetTheDayLimit) {
    set({{PANEL_SETYEAR, 2024}, {PANEL_SETDAY, 1}});
    // With the year 2024 set, February allows 29 days. The year 2023 then brings it to 28, and
    // September to 30.
    h.commit(PANEL_SETMONTH, 2);
    EXPECT_EQ(h.intAttr(PANEL_SETDAY, ATTR_MAX_VALUE), 29);
    h.commit(PANEL_SETYEAR, 2023);
    EXPECT_EQ(h.intAttr(PANEL_SETDAY, ATTR_MAX_VALUE), 28);
    h.commit(PANEL_SETMONTH, 9);
    EXPECT_EQ(h.intAttr(PANEL_SETDAY, ATTR_MAX_VALUE), 30);
    // wire() returns only the bytes written since its last call, so an empty result means no field
    // wrote anything.
    EXPECT_EQ(wire(), "") << "the fields send nothing by themselves";
}

// The delta is the instrument's time minus the PC's, with two decimals. For example, 10:00:05 −
// 10:00:03.25 gives 1.75. Only the time of day counts: 00:00:01 − 23:59:58.25 is 1 − 86398.25 =
// −86397.25.
TEST_F(ClockTest, CompareShowsInstrumentMinusPcTime) {
    struct Case {
        int hour, minute;
        double second;  // PC time when the reply is handled
        const char* reply;
        const char* delta;
    };
    const Case cases[] = {
        {10, 0, 3.25, "$RZ,2024-03-05T10:00:05", "1.75"},
        {10, 0, 3.50, "$RZ,2024-03-05T10:00:02", "-1.50"},
        {10, 59, 59.50, "$RZ,2024-03-05T11:00:00", "0.50"},       // across the hour
        {23, 59, 58.25, "$RZ,2024-03-06T00:00:01", "-86397.25"},  // dates play no part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        headless::SetLocalTime(2024, 3, 5, c.hour, c.minute, c.second);
        // The delta is dimmed and a reply marked pending beforehand, so the checks below show that
        // handling the reply clears both.
        SetCtrlAttribute(panel(), PANEL_CLOCKDELTA, ATTR_DIMMED, 1);
        LinkStateToChange().awaitingReply = 1;

        CompareClockReply(c.reply, true);

        EXPECT_EQ(h.textVal(PANEL_CLOCKDELTA), c.delta);
        EXPECT_FALSE(h.dimmed(PANEL_CLOCKDELTA));
        EXPECT_EQ(awaitingReply, 0);
    }
}

}  // namespace
