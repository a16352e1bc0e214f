// Sampling and sensors: the device budget (devices x rate <= 128), the burst
// limits and the entry hints.
#include <cctype>
#include <ostream>

#include "tests/settings_fixture.h"

namespace {

// Each case sets the sensor switches, the external count and the rate, then commits one control.
struct BudgetCase {
    const char* name;
    int pressure, temp, water, ext, rate;  // the panel before the commit
    int control, value;                    // what the user commits
    const char* wire;                      // sent; empty: refused with a message
    int shown;                             // the control's value afterwards
};

// The budget is devices × rate ≤ 128. Four devices at 32 Hz is exactly 128, while a fifth makes
// 160. In the cut case, 1+0+1+12 = 14 devices at 16 Hz is 224, so the count shown is 6, and 8 × 16
// = 128. Switching the temperature sensor off is sent even though 17 devices at 32 Hz is over the
// budget.
const BudgetCase kBudgetCases[] = {
    {"four devices at 32 Hz fit exactly", 1, 1, 1, 0, 32, PANEL_EXTPRESSURESENSORS, 1, "WX,1\r\n",
     1},
    {"a fifth device at 32 Hz is taken back", 1, 1, 1, 1, 32, PANEL_EXTPRESSURESENSORS, 2, "", 1},
    {"three devices at 32 Hz", 1, 1, 1, 0, 4, PANEL_SAMPLERATE, 32, "WS,32\r\n", 32},
    {"six devices offered 16 Hz for 32", 1, 1, 1, 3, 8, PANEL_SAMPLERATE, 32, "", 16},
    {"ten devices offered 8 Hz for 16", 1, 1, 1, 7, 4, PANEL_SAMPLERATE, 16, "", 8},
    {"eighteen devices offered 8 Hz for 16", 1, 1, 1, 15, 4, PANEL_SAMPLERATE, 16, "", 8},
    {"eighteen devices still too many at 8 Hz", 1, 1, 1, 15, 4, PANEL_SAMPLERATE, 8, "", 8},
    {"eighteen devices at 4 Hz", 1, 1, 1, 15, 2, PANEL_SAMPLERATE, 4, "WS,4\r\n", 4},
    {"pressure sensor as fifth device at 32 Hz", 0, 1, 1, 2, 32, PANEL_PRESSURESENSOR, 1, "", 0},
    {"pressure sensor as fourth device at 32 Hz", 0, 1, 1, 1, 32, PANEL_PRESSURESENSOR, 1,
     "WE,1\r\n", 1},
    {"water temperature at 16 Hz with eight devices", 1, 1, 0, 6, 16, PANEL_WATERTEMP, 1, "", 0},
    {"external count cut to what fits at 16 Hz", 1, 0, 1, 0, 16, PANEL_EXTPRESSURESENSORS, 12, "",
     6},
    // Switching off always lowers the load, even from an over-budget set.
    {"a sensor switched off from an over-budget set", 1, 1, 1, 15, 32, PANEL_TEMPSENSOR, 0,
     "WC,2\r\n", 0},
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class DeviceBudget : public SettingsTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(DeviceBudget, AcceptsOrCorrectsTheCommit) {
    const BudgetCase& c = GetParam();
    set({{PANEL_PRESSURESENSOR, c.pressure},
         {PANEL_TEMPSENSOR, c.temp},
         {PANEL_WATERTEMP, c.water},
         {PANEL_EXTPRESSURESENSORS, c.ext},
         {PANEL_SAMPLERATE, c.rate}});

    h.commit(c.control, c.value);

    EXPECT_EQ(wire(), c.wire);
    EXPECT_EQ(h.intVal(c.control), c.shown);
    // A case counts as sent when its wire text is not empty.
    bool sent = c.wire[0] != '\0';
    EXPECT_EQ(h.dimmed(c.control), sent) << "pending while sent, usable again when refused";
    EXPECT_EQ(awaitingReply, sent ? 1 : 0);
    if (sent) {
        EXPECT_STREQ(lastCommand, c.wire);
        EXPECT_TRUE(headless::Popups().empty());
    } else {
        // A refused commit shows exactly one popup, with the budget message.
        ASSERT_EQ(headless::Popups().size(), 1u);
        EXPECT_EQ(lastPopupTitle(), "Number OF DEVICES");
        EXPECT_EQ(headless::Popups().back().text,
                  "The total number of Devices selected times the Sample Rate\n"
                  "must be equal to or less than 128");
    }
}

// Builds each test name from the case name, keeping only letters and digits, since gtest allows no
// spaces in names.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceBudget, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(SettingsTest, NoOfDeviceCountsTheSwitchesAndTheExternalSensors) {
    set({{PANEL_PRESSURESENSOR, 1},
         {PANEL_TEMPSENSOR, 0},
         {PANEL_WATERTEMP, 1},
         {PANEL_EXTPRESSURESENSORS, 15}});
    // The three switches give 1+0+1 and the external count adds 15, so NoOfDevice returns 17.
    EXPECT_EQ(NoOfDevice(), 17);
}

TEST_F(SettingsTest, TheBurstLimitsFollowEachOtherOnKeyPresses) {
    set({{PANEL_BURSTINTERVAL, 10}, {PANEL_BURSTLENGTH, 0}});

    // Each key press sets the other field's limit: an interval of 10 caps the length at 9, and a
    // length of 0 sets the interval's minimum to 1.
    h.keyPress(PANEL_BURSTLENGTH);
    EXPECT_EQ(h.intAttr(PANEL_BURSTLENGTH, ATTR_MAX_VALUE), 9);

    h.keyPress(PANEL_BURSTINTERVAL);
    EXPECT_EQ(h.intAttr(PANEL_BURSTINTERVAL, ATTR_MIN_VALUE), 1) << "continuous sampling";

    set(PANEL_BURSTLENGTH, 5);
    // With a length of 5, the interval must be at least 6.
    h.keyPress(PANEL_BURSTINTERVAL);
    EXPECT_EQ(h.intAttr(PANEL_BURSTINTERVAL, ATTR_MIN_VALUE), 6);
    EXPECT_EQ(wire(), "") << "typing sends nothing";
}

TEST_F(SettingsTest, TypingShowsTheHintInRedAndCommitOrLeavingEndsIt) {
    struct Entry {
        int control, hint;
    };
    for (Entry e :
         {Entry{PANEL_BURSTLENGTH, PANEL_SAMPLINGHINT},
          Entry{PANEL_BURSTINTERVAL, PANEL_SAMPLINGHINT}, Entry{PANEL_NEWFILE, PANEL_SAMPLINGHINT},
          Entry{PANEL_EXTPRESSURESENSORS, PANEL_EXTSENSORHINT}}) {
        // The burst interval is reset to 30 on each pass, so each entry starts from the same
        // interval.
        SCOPED_TRACE(e.control);
        set(PANEL_BURSTINTERVAL, 30);
        h.keyPress(e.control);
        // Typing turns the entry's text red and shows its hint. Leaving the field or committing
        // turns the text black again and hides the hint.
        EXPECT_EQ(h.textColor(e.control), 0xFF0000);
        EXPECT_TRUE(h.visible(e.hint));

        h.lostFocus(e.control);
        EXPECT_EQ(h.textColor(e.control), 0x000000);
        EXPECT_FALSE(h.visible(e.hint));
        EXPECT_FALSE(h.dimmed(e.control)) << "leaving the entry sends nothing";

        h.keyPress(e.control);
        h.commit(e.control);
        EXPECT_EQ(h.textColor(e.control), 0x000000);
        EXPECT_FALSE(h.visible(e.hint));
        // The commit sent a command and dimmed the control, so it is made usable again for the
        // next pass.
        SetCtrlAttribute(panel(), e.control, ATTR_DIMMED, 0);
    }
}

TEST_F(SettingsTest, NumbersGoOutInDecimal) {
    set({{PANEL_BURSTLENGTH, 0}, {PANEL_BURSTINTERVAL, 120}});
    // The length is set to 0 first, so the interval's minimum is 1. The 60 then goes out in
    // decimal as WI,60.
    h.commit(PANEL_BURSTINTERVAL, 60);
    EXPECT_EQ(wire(), "WI,60\r\n");
    h.commit(PANEL_BURSTLENGTH, 0);
    EXPECT_EQ(wire(), "WL,0\r\n");
    h.commit(PANEL_NEWFILE, 7);
    EXPECT_EQ(wire(), "WF,7\r\n");
    EXPECT_STREQ(lastCommand, "WF,7\r\n");
}

}  // namespace
