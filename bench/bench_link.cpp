// Link benchmarks on the headless face:
//  1. time from choosing the port to "Connected" against the paced simulated
//     instrument (115200 baud), on the virtual clock, for ten phases of the
//     supervisor's one-second timer (goal: at most 2.5 s);
//  2. processor time of one data line through ComCallback (goal: median at
//     most 2 microseconds).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/headless_panel.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "sim/engine.h"
#include "sim/headless_far_end.h"
#include "ui/kelvara_ids.h"

namespace {

using bench::kPort;

std::string Status(int panel) {
    std::string text;
    GetCtrlVal(panel, PANEL_STATUS, &text);
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void ConnectionTime() {
    std::vector<double> times;
    for (int phase = 0; phase < 10; ++phase) {
        const int panel = bench::StartPanel("bench_link");
        sim::Config config;
        config.paced = true;
        sim::Engine engine(config);
        sim::HeadlessFarEnd farEnd(engine);
        headless::AttachFarEnd(kPort, &farEnd);
        headless::Advance(0.1 * phase + 0.05);  // where in the timer's second the user chooses
        const double chosen = headless::Now();
        headless::CommitValue(panel, PANEL_COMPORT, kPort);
        while (Status(panel) != "Connected" && headless::Now() - chosen < 30.0)
            headless::Advance(0.001);
        times.push_back(headless::Now() - chosen);
        headless::AttachFarEnd(kPort, nullptr);
        TearDownMainPanel(panel);
    }
    std::printf("choose port -> Connected (paced simulator, virtual clock, 10 timer phases):\n");
    std::printf("  min %.3f s  median %.3f s  max %.3f s  (goal <= 2.5 s)\n",
                *std::min_element(times.begin(), times.end()), Median(times),
                *std::max_element(times.begin(), times.end()));
}

void DataLineCost() {
    const int panel = bench::StartPanel("bench_link");
    headless::CommitValue(panel, PANEL_COMPORT, kPort);
    SetCtrlAttribute(panel, PANEL_SECONDTIMER, ATTR_ENABLED, 0);  // the supervisor stays quiet
    const std::string line = "D1,C1,+1.00234\r";
    constexpr int kLinesPerBatch = 200;  // 3000 bytes: inside the 4096-byte input queue
    std::string batch;
    for (int i = 0; i < kLinesPerBatch; ++i) batch += line;
    std::vector<double> perLine;
    for (int round = 0; round < 500; ++round) {
        headless::SendToProgram(kPort, batch);
        const auto start = std::chrono::steady_clock::now();
        ComCallback(kPort, LWRS_RXFLAG, nullptr);
        const auto stop = std::chrono::steady_clock::now();
        perLine.push_back(std::chrono::duration<double, std::micro>(stop - start).count() /
                          kLinesPerBatch);
        headless::RunPending();  // the queued events now find an empty queue
    }
    std::printf("one data line through ComCallback (headless face, %d rounds of %d lines):\n",
                static_cast<int>(perLine.size()), kLinesPerBatch);
    std::printf("  median %.3f us  min %.3f us  max %.3f us  (goal <= 2 us median)\n",
                Median(perLine), *std::min_element(perLine.begin(), perLine.end()),
                *std::max_element(perLine.begin(), perLine.end()));
    std::string shown;
    GetCtrlVal(panel, PANEL_OUTPUTDATA, &shown);
    if (shown != "D1,C1,+1.00234" || GetInQLen(kPort) != 0 || dataLineSeen != 1)
        std::printf("  (the lines did not go through: shown \"%s\")\n", shown.c_str());
    TearDownMainPanel(panel);
}

}  // namespace

int main() {
    ConnectionTime();
    DataLineCost();
    return 0;
}
