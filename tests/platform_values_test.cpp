// Control values and attributes, strip charts, the colour ramp, printing.
#include <cmath>

#include "platform/model/model.h"
#include "tests/platform_small_panel.h"

namespace {

// Uses the fixture's int numeric COUNT (0..15), double numeric LEVEL (-1.5..2.5), text NOTE and
// switch POWER.
TEST(Values, NumbersConvertAndNumericsClampToTheirRange) {
    const int panel = small::Load();
    int i = 0;
    double d = 0;
    // int control (0..15)
    EXPECT_EQ(SetCtrlVal(panel, small::COUNT, 7.6), 0);
    GetCtrlVal(panel, small::COUNT, &i);
    // 7.6 rounds to 8 rather than truncating to 7.
    EXPECT_EQ(i, 8);  // rounded
    SetCtrlVal(panel, small::COUNT, 99);
    // An int control can also be read into a double.
    GetCtrlVal(panel, small::COUNT, &d);
    EXPECT_EQ(d, 15.0);  // clamped to the maximum
    SetCtrlVal(panel, small::COUNT, -3);
    GetCtrlVal(panel, small::COUNT, &i);
    EXPECT_EQ(i, 0);
    // double control (-1.5..2.5)
    SetCtrlVal(panel, small::LEVEL, 2);
    GetCtrlVal(panel, small::LEVEL, &d);
    EXPECT_EQ(d, 2.0);
    SetCtrlVal(panel, small::LEVEL, 7.25);
    GetCtrlVal(panel, small::LEVEL, &d);
    EXPECT_EQ(d, 2.5);
    // New limits clamp the present value.
    SetCtrlAttribute(panel, small::LEVEL, ATTR_MAX_VALUE, 1.0);
    GetCtrlVal(panel, small::LEVEL, &d);
    EXPECT_EQ(d, 1.0);
    // Text in a numeric only when it is a number; numbers in a text become text.
    EXPECT_LT(SetCtrlVal(panel, small::LEVEL, "abc"), 0);
    EXPECT_EQ(SetCtrlVal(panel, small::LEVEL, "-0.5"), 0);
    EXPECT_EQ(SetCtrlVal(panel, small::NOTE, 42), 0);
    std::string text;
    GetCtrlVal(panel, small::NOTE, &text);
    EXPECT_EQ(text, "42");
    char shortBuffer[2];
    // A buffer of 2 holds one character and the terminator, so "42" comes back as "4" and the call
    // still succeeds.
    EXPECT_EQ(GetCtrlVal(panel, small::NOTE, shortBuffer, 2), 0);
    EXPECT_STREQ(shortBuffer, "4");
    // Switches hold 0/1.
    SetCtrlVal(panel, small::POWER, 5);
    GetCtrlVal(panel, small::POWER, &i);
    EXPECT_EQ(i, 1);
    // An unknown control id and an unknown panel handle both fail with a negative result.
    EXPECT_LT(GetCtrlVal(panel, 999, &i), 0);
    EXPECT_LT(SetCtrlVal(panel + 100, small::COUNT, 1), 0);
}

// The minimum is set before the maximum for each case. For 4..2 the value pins to the minimum:
// setting 9 gives 4.
TEST(Values, EqualLimitsPinTheValueAndAMaximumBelowTheMinimumPinsTheMinimum) {
    const int panel = small::Load();
    struct Case {
        double minimum, maximum, set;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 5, 0},  // a burst length limited to 0 by a burst interval of 1
        {3, 3, -7, 3},
        {4, 2, 9, 4},
        {0, 15, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " set " << c.set);
        SetCtrlAttribute(panel, small::COUNT, ATTR_MIN_VALUE, c.minimum);
        SetCtrlAttribute(panel, small::COUNT, ATTR_MAX_VALUE, c.maximum);
        SetCtrlVal(panel, small::COUNT, c.set);
        int value = -1;
        GetCtrlVal(panel, small::COUNT, &value);
        EXPECT_EQ(value, c.expected);
    }
    // What a face would have to allocate or draw for is refused.
    EXPECT_LT(SetCtrlAttribute(panel, small::CHART, ATTR_POINTS_PER_SCREEN, 2147483647), 0);
    EXPECT_LT(SetCtrlAttribute(panel, small::VOLTS, ATTR_PRECISION, 2147483647), 0);
    EXPECT_LT(SetCtrlAttribute(panel, small::CHART, ATTR_XPRECISION, -1), 0);
    // A NaN limit is refused as well.
    EXPECT_LT(SetCtrlAttribute(panel, small::COUNT, ATTR_MAX_VALUE, std::nan("")), 0);
    int points = 0, precision = 0;
    GetCtrlAttribute(panel, small::CHART, ATTR_POINTS_PER_SCREEN, &points);
    GetCtrlAttribute(panel, small::VOLTS, ATTR_PRECISION, &precision);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(precision, 2);
}

// RATE starts with three items and 16 at index 2. A value no item holds fails and leaves the
// selection unchanged, and index 3 is past the end.
TEST(Values, RingsSelectByValueOrIndex) {
    const int panel = small::Load();
    int value = 0, index = 0;
    EXPECT_EQ(SetCtrlVal(panel, small::RATE, 16), 0);
    GetCtrlAttribute(panel, small::RATE, ATTR_CTRL_INDEX, &index);
    EXPECT_EQ(index, 2);
    EXPECT_LT(SetCtrlVal(panel, small::RATE, 8), 0);  // no item holds 8: unchanged
    GetCtrlVal(panel, small::RATE, &value);
    EXPECT_EQ(value, 16);
    EXPECT_EQ(SetCtrlAttribute(panel, small::RATE, ATTR_CTRL_INDEX, 0), 0);
    GetCtrlVal(panel, small::RATE, &value);
    EXPECT_EQ(value, 1);
    EXPECT_LT(SetCtrlAttribute(panel, small::RATE, ATTR_CTRL_INDEX, 3), 0);

    // An index of -1 appends, and index 1 inserts before the item at 1. The order becomes "Select
    // COM? port", "ttyS0 (COM1)", "ttyS2 (COM3)", which is why index 2 gives the ttyS2 label and
    // index 1 gives value 1.
    ClearListCtrl(panel, small::RATE);
    int count = -1;
    GetNumListItems(panel, small::RATE, &count);
    EXPECT_EQ(count, 0);
    InsertListItem(panel, small::RATE, -1, "Select COM? port", 0);
    InsertListItem(panel, small::RATE, -1, "ttyS2 (COM3)", 3);
    InsertListItem(panel, small::RATE, 1, "ttyS0 (COM1)", 1);
    GetCtrlVal(panel, small::RATE, &value);
    // The first item inserted into the empty ring became the selection, so the value read is 0.
    EXPECT_EQ(value, 0);  // the first item of an empty ring is selected
    std::string label;
    GetLabelFromIndex(panel, small::RATE, 2, &label);
    EXPECT_EQ(label, "ttyS2 (COM3)");
    GetValueFromIndex(panel, small::RATE, 1, &value);
    EXPECT_EQ(value, 1);
    // Index 9 is beyond the three items, so the insert is refused.
    EXPECT_LT(InsertListItem(panel, small::RATE, 9, "x", 9), 0);
}

// Six plots of four traces go into a chart with 4 points per screen. The total counts all 6, the
// ring keeps the last 4 with plot n in slot n % 4, and the headless face records every plot.
TEST(Values, StripChartKeepsTheLastScreenAndRestartsAtZeroWhenCleared) {
    const int panel = small::Load();
    for (int n = 0; n < 6; ++n) {
        const double values[4] = {double(n), n + 0.5, -double(n), 0};
        EXPECT_EQ(PlotStripChart(panel, small::CHART, values, 4), 0);
    }
    const model::Control* chart = model::FindControl(panel, small::CHART);
    EXPECT_EQ(chart->chart.total, 6);
    EXPECT_EQ(chart->chart.ring.size(), 4u);  // points per screen
    // Plot 5 lands in slot 5 % 4 = 1.
    EXPECT_EQ(chart->chart.ring[5 % 4][0], 5.0);
    ASSERT_EQ(headless::ChartPoints(panel, small::CHART).size(), 6u);
    EXPECT_EQ(headless::ChartPoints(panel, small::CHART)[2], (std::vector<double>{2, 2.5, -2, 0}));

    // Shrinking the screen to 3 keeps plots 3, 4 and 5, placed again by n % 3: plot 5 in slot 2
    // and plot 4 in slot 1.
    SetCtrlAttribute(panel, small::CHART, ATTR_POINTS_PER_SCREEN, 3);
    EXPECT_EQ(chart->chart.ring.size(), 3u);
    EXPECT_EQ(chart->chart.ring[5 % 3][0], 5.0);  // the latest points stay
    EXPECT_EQ(chart->chart.ring[4 % 3][0], 4.0);

    // Clearing resets the total to 0, counts one clear on the face and empties its recorded
    // points.
    EXPECT_EQ(ClearStripChart(panel, small::CHART), 0);
    EXPECT_EQ(chart->chart.total, 0);
    EXPECT_EQ(headless::ChartClears(panel, small::CHART), 1);
    EXPECT_TRUE(headless::ChartPoints(panel, small::CHART).empty());

    SetCtrlAttribute(panel, small::CHART, ATTR_XAXIS_GAIN, 0.03125);
    SetCtrlAttribute(panel, small::CHART, ATTR_XNAME, "Seconds");
    double gain = 0;
    std::string name;
    GetCtrlAttribute(panel, small::CHART, ATTR_XAXIS_GAIN, &gain);
    GetCtrlAttribute(panel, small::CHART, ATTR_XNAME, &name);
    EXPECT_EQ(gain, 0.03125);
    EXPECT_EQ(name, "Seconds");
    // Plotting into a numeric control, which is not a chart, fails.
    EXPECT_LT(PlotStripChart(panel, small::COUNT, &gain, 1), 0);  // not a chart
}

// The fixture's VOLTS ramp has four entries. The colour chosen is that of the first entry whose
// value is at or above the reading, so 12.0 and 15.65 share the first entry's colour.
TEST(Values, ColourRampGivesTheColourOfTheFirstEntryAtOrAboveTheValue) {
    const int panel = small::Load();
    ColorMapEntry entries[kMaxColorMapEntries];
    int hiColor = 0, numEntries = 0;
    ASSERT_EQ(GetNumericColorRamp(panel, small::VOLTS, entries, &hiColor, &numEntries), 0);
    ASSERT_EQ(numEntries, 4);
    struct Case {
        double volts;
        int color;
    };
    for (const Case& c : {Case{16.20, 0xFFFF00}, Case{15.65, 0xFF0000}, Case{17.50, 0x006400},
                          Case{12.0, 0xFF0000}}) {
        SetCtrlVal(panel, small::VOLTS, c.volts);
        EXPECT_EQ(NumericRampColor(panel, small::VOLTS), c.color) << c.volts;
    }
    // New thresholds, same colours (as the battery-type selector does).
    const double thresholds[4] = {18.26, 18.69, 19.11, 19.93};
    for (int i = 0; i < 4; ++i) entries[i].dataValue = thresholds[i];
    ASSERT_EQ(SetNumericColorRamp(panel, small::VOLTS, entries, hiColor, 4, 0), 0);
    SetCtrlVal(panel, small::VOLTS, 16.20);
    EXPECT_EQ(NumericRampColor(panel, small::VOLTS), 0xFF0000);
    // A count of 17 is refused.
    EXPECT_LT(SetNumericColorRamp(panel, small::VOLTS, entries, hiColor, 17, 0), 0);
}

// The two print-area settings are stored and copied into each print job. Once the dialog is
// declined, the print fails and records no job, which leaves two jobs: the panel print, with
// control 0, and the first chart print.
TEST(Values, PrintingUsesTheStoredAreaAndTheDialogsAnswer) {
    const int panel = small::Load();
    SetPrintAttributeEx(ATTR_PRINT_AREA_HEIGHT, VAL_USE_ENTIRE_PAPER);
    SetPrintAttributeEx(ATTR_PRINT_AREA_WIDTH, VAL_INTEGRAL_SCALE);
    SetWaitCursor(1);
    EXPECT_EQ(headless::WaitCursor(), 1);
    EXPECT_EQ(PrintPanel(panel, "", 1, VAL_VISIBLE_AREA, 1), 0);
    EXPECT_EQ(PrintCtrl(panel, small::CHART, nullptr, 0, 1), 0);
    headless::AnswerPrintDialog(false);
    EXPECT_LT(PrintCtrl(panel, small::CHART, nullptr, 0, 1), 0);
    SetWaitCursor(0);
    EXPECT_EQ(headless::WaitCursor(), 0);
    ASSERT_EQ(headless::PrintJobs().size(), 2u);
    const headless::PrintJob& job = headless::PrintJobs()[1];
    EXPECT_EQ(job.control, small::CHART);
    EXPECT_EQ(job.scaleToPrintArea, 0);
    EXPECT_EQ(job.areaHeight, VAL_USE_ENTIRE_PAPER);
    EXPECT_EQ(job.areaWidth, VAL_INTEGRAL_SCALE);
    EXPECT_EQ(headless::PrintJobs()[0].control, 0);
}

// Scripted answers are used in order. Once they run out, a confirm returns 0 and a file select
// returns VAL_NO_FILE_SELECTED with an empty path, and both are listed as unexpected. All four
// popups are recorded, and a file select's text is its filter "*.CSV".
TEST(Values, ScriptedPopupsAnswerInOrderAndUnexpectedOnesAreRecorded) {
    small::Load();
    headless::AnswerConfirm(1);
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, "/tmp/out.csv");
    EXPECT_EQ(ConfirmPopup("LARGE FILE CONFIRM UPLOAD", "Sure?"), 1);
    char path[260];
    EXPECT_EQ(FileSelectPopup("", "*.CSV", "*.*", "Save Output Data To:", VAL_OK_BUTTON, 0, 0, 1, 0,
                              path, sizeof path),
              VAL_NEW_FILE_SELECTED);
    EXPECT_STREQ(path, "/tmp/out.csv");
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
    EXPECT_EQ(ConfirmPopup("Confirm Save File", "Overwrite?"), 0);
    EXPECT_EQ(FileSelectPopup("", "*.CSV", "*.*", "Open Data File", VAL_OK_BUTTON, 0, 0, 1, 0, path,
                              sizeof path),
              VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(headless::UnexpectedPopups().size(), 2u);
    ASSERT_EQ(headless::Popups().size(), 4u);
    EXPECT_EQ(headless::Popups()[1].kind, headless::Popup::FileSelect);
    EXPECT_EQ(headless::Popups()[1].text, "*.CSV");
}

}  // namespace
