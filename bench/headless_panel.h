// How the benchmarks on the headless face start the program: its own
// start-up on a fresh face with the source tree's panel, and one serial port
// listed in the port selector (the benchmark attaches the simulator to it
// before choosing it).
#pragma once

#include <cstdio>

#include "app/startup.h"
#include "charts/chart_state_owner.h"
#include "files/files_state_owner.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "tests/resource_path.h"
#include "ui/main_panel.h"

namespace bench {

constexpr int kPort = 3;

// The main panel, or <= 0 (said on standard error, with `name`).
inline int StartPanel(const char* name) {
    headless::Use();
    ResetProgramState();
    OverrideResourceFile("Kelvara.uir", KelvaraResourcePath().c_str());
    char program[] = "kelvara";
    char* argv[] = {program, nullptr};
    const int panel = PrepareMainPanel(1, argv);
    if (panel <= 0) std::fprintf(stderr, "%s: the main panel did not load\n", name);
    headless::AddPort("ttyS2 (COM3)", kPort, "/dev/ttyS2");
    GetComPortList(panel);
    return panel;
}

}  // namespace bench
