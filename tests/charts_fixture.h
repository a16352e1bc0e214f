// A main panel on the headless face with the chart state at start-up, and
// small helpers to feed data lines and read what the charts received.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/charts.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"
#include "tests/harness/harness.h"

class ChartsTest : public ::testing::Test {
protected:
    ChartsTest() { ResetChartState(); }

    void feed(const char* line) { RawDataPlot(line); }
    void feed(const std::vector<std::string>& lines) {
        for (const auto& l : lines) RawDataPlot(l.c_str());
    }
    const std::vector<std::vector<double>>& rawPoints() {
        return headless::ChartPoints(h.panel(), PANEL_CHARTRAWDATA);
    }
    const std::vector<std::vector<double>>& processedPoints() {
        return headless::ChartPoints(h.panel(), PANEL_CHARTPROCESSEDDATA);
    }
    // Raw plotting on, x axis in samples (one point per sample period).
    void startRawInSamples() {
        h.commit(PANEL_RAWPLOTXASIS, 0);
        h.commit(PANEL_RAWSTARTSTOP, 1);
    }

    KelvaraHarness h;
};

// Compares a plotted point with the expected four values.
inline void ExpectPoint(const std::vector<double>& got, std::vector<double> want,
                        const char* what) {
    ASSERT_EQ(got.size(), 4u) << what;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << what << ", trace " << i + 1;
}
