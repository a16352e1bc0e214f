// The first run as a newcomer meets it: `kelvara --simulate` opens the
// simulated instrument's port by itself and both charts plot live data within
// seconds, without a click; without --simulate everything starts as the panel
// resource has it (on the virtual clock, with the simulated instrument the
// program starts, unpaced, at the far end).
#include <gtest/gtest.h>

#include <vector>

#include "app/startup.h"
#include "link/link.h"
#include "link/link_state.h"
#include "sim/embedded.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kPort = KelvaraHarness::kPort;

// The points a chart's trace 1 took, in order.
std::vector<double> Trace1(const KelvaraHarness& h, int chart) {
    std::vector<double> values;
    for (const auto& point : headless::ChartPoints(h.panel(), chart))
        if (!point.empty()) values.push_back(point[0]);
    return values;
}

TEST(FirstRun, TheSimulatedInstrumentPlotsWithinFiveSecondsWithoutAClick) {
    KelvaraHarness h;
    sim::Config config = EmbeddedSimulatorConfig(true);
    config.paced = false;  // on the virtual clock
    h.attachSimulator(config);
    headless::AddPort("kelvara-sim (COM3)", kPort, "/dev/pts/9");
    GetComPortList(h.panel());

    StartOnSimulatedInstrument(h.panel(), kPort);
    EXPECT_EQ(comPort, kPort);
    h.advance(5.0);

    EXPECT_EQ(h.textVal(PANEL_STATUS), "Connected");
    EXPECT_EQ(h.intVal(PANEL_RAWSTARTSTOP), 1);
    EXPECT_EQ(h.intVal(PANEL_PROCESSEDSTARTSTOP), 1);
    // Raw trace 1: device 1's pressure, in bar (a logger on the sea bed reads
    // well above the air's 1 bar).
    const std::vector<double> raw = Trace1(h, PANEL_CHARTRAWDATA);
    ASSERT_GE(raw.size(), 8u);
    EXPECT_GT(raw.back(), 1.0);
    EXPECT_GT(h.doubleVal(PANEL_RAWVALUE1), 1.0);
    // Processed trace 1: the water depth, in metres, from the same pressure.
    const std::vector<double> depth = Trace1(h, PANEL_CHARTPROCESSEDDATA);
    ASSERT_GE(depth.size(), 8u);
    EXPECT_GT(depth.back(), 1.0);
    EXPECT_GT(h.doubleVal(PANEL_PROCESSEDVALUE1), 1.0);
}

// Without --simulate: no port open, nothing chosen, nothing plots; the
// simulated instrument of kelvara-cli stays quiet (its upload needs the
// outputs off).
TEST(FirstRun, WithoutSimulateEverythingStartsAsThePanelHasIt) {
    KelvaraHarness h;
    EXPECT_EQ(comPort, 0);
    EXPECT_EQ(h.intVal(PANEL_RAWSTARTSTOP), 0);
    EXPECT_EQ(h.intVal(PANEL_PROCESSEDSTARTSTOP), 0);
    EXPECT_EQ(h.intVal(PANEL_RAWTRACE1), 0);
    EXPECT_EQ(h.intVal(PANEL_PROCESSEDTRACE1), 0);
    EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
    EXPECT_FALSE(EmbeddedSimulatorConfig(false).outputLocal);
    EXPECT_TRUE(EmbeddedSimulatorConfig(true).outputLocal);
}

}  // namespace
