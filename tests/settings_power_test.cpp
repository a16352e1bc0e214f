// The battery meter: its two scales and the colour thresholds of remaining
// service life, and the battery read.
#include "tests/settings_fixture.h"

namespace {

// Reads the meter's colour ramp from the panel resource at setup: four thresholds with their
// colours, plus the colour above the top one. Setup stops if there are not exactly four.
class BatteryTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The colours come from the panel resource: red, orange, yellow, light
        // green, then dark green above the highest threshold.
        ASSERT_GE(GetNumericColorRamp(panel(), PANEL_BATTERYVOLTAGE, ramp, &darkGreen, &count), 0);
        ASSERT_EQ(count, 4);
    }
    // Shows the given voltage on the meter and returns the colour the ramp gives for it.
    int colourAt(double volts) {
        SetCtrlVal(panel(), PANEL_BATTERYVOLTAGE, volts);
        return NumericRampColor(panel(), PANEL_BATTERYVOLTAGE);
    }
    ColorMapEntry ramp[kMaxColorMapEntries] = {};
    int darkGreen = 0;
    int count = 0;
};

TEST_F(BatteryTest, TheBatteryTypeSetsScaleAndThresholdsAndKeepsTheColours) {
    // Index 0 of the ramp is red and index 2 is yellow, as in the resource's order.
    const int red = ramp[0].color, yellow = ramp[2].color;

    // Type 0 uses a scale of 12 to 20 V. On it, 16.20 V falls in the yellow band, 17.50 V lies
    // above the top threshold, and 15.00 V lies below the first.
    h.commit(PANEL_BATTERYTYPESELECT, 0);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MIN_VALUE), 12.0);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MAX_VALUE), 20.0);
    EXPECT_EQ(colourAt(16.20), yellow);
    EXPECT_EQ(colourAt(17.50), darkGreen);
    EXPECT_EQ(colourAt(15.00), red);

    // Type 1 uses a scale of 14 to 23 V and the thresholds 18.26, 18.69, 19.11 and 19.93 checked
    // below. So 16.20 and 17.50 V are below 18.26 and red, 19.00 V lies between 18.69 and 19.11
    // and is yellow, and 20.00 V lies above 19.93 and is dark green.
    h.commit(PANEL_BATTERYTYPESELECT, 1);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MIN_VALUE), 14.0);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_BATTERYVOLTAGE, ATTR_MAX_VALUE), 23.0);
    EXPECT_EQ(colourAt(16.20), red);
    EXPECT_EQ(colourAt(17.50), red);
    EXPECT_EQ(colourAt(19.00), yellow);
    EXPECT_EQ(colourAt(20.00), darkGreen);

    // Only the threshold values change with the type. Each colour and the colour above the top
    // threshold stay as the resource set them.
    ColorMapEntry after[kMaxColorMapEntries] = {};
    int hiColor = 0, n = 0;
    GetNumericColorRamp(panel(), PANEL_BATTERYVOLTAGE, after, &hiColor, &n);
    ASSERT_EQ(n, 4);
    const double thresholds[] = {18.26, 18.69, 19.11, 19.93};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(after[i].dataValue, thresholds[i]);
        EXPECT_EQ(after[i].color, ramp[i].color);
    }
    EXPECT_EQ(hiColor, darkGreen);
    EXPECT_EQ(wire(), "") << "a local scale change sends nothing";
}

// The read button is undimmed first, so the test can see that the command leaves the button
// usable.
TEST_F(BatteryTest, ReadingTheBatteryDimsOnlyTheMeter) {
    SetCtrlAttribute(panel(), PANEL_READBATTERY, ATTR_DIMMED, 0);
    double before = headless::Now();
    h.commit(PANEL_READBATTERY);
    EXPECT_EQ(wire(), "RV\r\n");
    EXPECT_STREQ(lastCommand, "RV\r\n");
    EXPECT_EQ(awaitingReply, 1);
    // RV is written at the same virtual instant as the commit, with no wait for a clock edge.
    EXPECT_DOUBLE_EQ(headless::Writes(kPort).back().time, before) << "no wait";
    EXPECT_TRUE(h.dimmed(PANEL_BATTERYVOLTAGE));
    EXPECT_FALSE(h.dimmed(PANEL_READBATTERY));
}

}  // namespace
