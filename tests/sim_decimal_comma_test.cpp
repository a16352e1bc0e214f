// The simulated instrument runs inside the program too, under the user's
// locale: its numbers must still go on the wire with a decimal point.
#include <gtest/gtest.h>

#include <string>

#include "tests/decimal_comma_locale.h"
#include "tests/sim_driver.h"

namespace {

TEST(SimDecimalComma, RepliesAndDataLinesKeepTheDecimalPoint) {
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << DecimalCommaLocale::kMissing;
    SimDriver sim;
    EXPECT_EQ(sim.ask("RV"), "$RV,16.80\r");
    sim.ask("OL,1");
    int values = 0;
    for (const std::string& line : SplitLines(sim.wait(1.0))) {
        if (line.rfind("D1,C0,", 0) == 0 || line.rfind("D1,C8", 0) == 0 ||
            line.rfind("D1,C9", 0) == 0)
            continue;  // sample period and time tag: no decimals
        SCOPED_TRACE(line);
        ++values;
        const std::string value = line.substr(6);
        EXPECT_NE(value.find('.'), std::string::npos);
        EXPECT_EQ(value.find(','), std::string::npos);
    }
    EXPECT_GT(values, 0);
}

}  // namespace
