// Reduction of a strip chart's points to pixel columns.
#include "platform/qt/qt_strip_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A chart of `pps` points per screen after `total` points: point n holds n / 1000
// on trace 0 and -n on trace 1.
model::ChartData Chart(int pps, int total) {
    model::ChartData d;
    d.pointsPerScreen = pps;
    d.ring.assign(pps, {});
    for (int n = 0; n < total; ++n) {
        d.ring[n % pps][0] = n / 1000.0;
        d.ring[n % pps][1] = -n;
    }
    d.total = total;
    return d;
}

TEST(StripChartReduction, EachColumnKeepsItsExtremesAndItsFirstAndLastPoint) {
    model::ChartData d = Chart(1000, 1500);  // wrapped: the screen shows points 500..1499
    d.ring[1234 % 1000][0] = 9.0;            // a spike in column 73
    d.ring[1236 % 1000][0] = -9.0;           // and a dip beside it
    std::vector<qtface::ColumnExtremes> out(100);
    qtface::ReduceToColumns(d, 0, 500, 1000, 100, out.data());

    EXPECT_DOUBLE_EQ(out[73].max, 9.0);
    EXPECT_DOUBLE_EQ(out[73].min, -9.0);
    EXPECT_DOUBLE_EQ(out[73].first, 1.230);
    EXPECT_DOUBLE_EQ(out[73].last, 1.239);
    EXPECT_DOUBLE_EQ(out[0].first, 0.5);    // the oldest point on screen
    EXPECT_DOUBLE_EQ(out[99].last, 1.499);  // the newest
    EXPECT_DOUBLE_EQ(out[50].min, 1.0);
    EXPECT_DOUBLE_EQ(out[50].max, 1.009);

    qtface::ReduceToColumns(d, 1, 500, 1000, 100, out.data());
    EXPECT_DOUBLE_EQ(out[10].max, -600.0);
    EXPECT_DOUBLE_EQ(out[10].min, -609.0);
}

TEST(StripChartReduction, AScreenNotYetFullFillsOnlyItsLeftColumns) {
    const model::ChartData d = Chart(10000, 250);
    std::vector<qtface::ColumnExtremes> out(1000);
    qtface::ReduceToColumns(d, 0, 0, 250, 1000, out.data());
    EXPECT_TRUE(out[0].any);
    EXPECT_TRUE(out[24].any);
    EXPECT_FALSE(out[25].any);
    EXPECT_FALSE(out[999].any);
    EXPECT_DOUBLE_EQ(out[24].last, 0.249);
}

}  // namespace
