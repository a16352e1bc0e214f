// Faults the fuzz harnesses found (fuzz/), each kept as a test of the fixed
// behaviour.
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tests/harness/harness.h"

namespace {

// The delayed-start read-back steps the reported time on by a minute. A reply
// damaged on the line can carry a field of ten or more digits (read as the
// largest int); such a field is refused, with no overflow, and valid times
// step as ever.
TEST(FuzzFindings, StartTimeReadBackCarriesWithoutOverflow) {
    struct Case {
        const char* line;
        int year, month, day, hour, minute;
    } cases[] = {
        {"$RQ,2026-03-06T10:14", 2026, 3, 6, 10, 15},
        {"$RQ,2026-03-06T23:59", 2026, 3, 7, 0, 0},
        {"$RQ,2026-12-31T23:59", 2027, 1, 1, 0, 0},
        // refused: the fields keep what the panel resource gave them
        {"$RQ,2026-03-06T9999999999", 2026, 1, 1, 0, 0},  // hour saturated
        {"$RQ,2026-03-9999999999999", 2026, 1, 1, 0, 0},  // day saturated
        {"$RQ,2026-9999999999999999", 2026, 1, 1, 0, 0},  // month saturated
    };
    for (const Case& c : cases) {
        KelvaraHarness h;
        StartTimeReadBack(c.line);
        EXPECT_EQ(h.intVal(PANEL_STARTYEAR), c.year) << c.line;
        EXPECT_EQ(h.intVal(PANEL_STARTMONTH), c.month) << c.line;
        EXPECT_EQ(h.intVal(PANEL_STARTDAY), c.day) << c.line;
        EXPECT_EQ(h.intVal(PANEL_STARTHOUR), c.hour) << c.line;
        EXPECT_EQ(h.intVal(PANEL_STARTMINUTE), c.minute) << c.line;
    }
}

}  // namespace
