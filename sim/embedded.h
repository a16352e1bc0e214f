// The simulated instrument that `kelvara --simulate` runs inside the program,
// on a pseudo-terminal of its own, in real time on a thread of its own (it is
// the outside world, not part of the program's user-interface thread).
#pragma once

#include <string>

#include "sim/engine.h"

// The simulated instrument's settings at power-up; `streaming`: its local
// output on, as a deployed logger's (the program's --simulate), otherwise
// quiet (kelvara-cli, whose upload needs the outputs off).
sim::Config EmbeddedSimulatorConfig(bool streaming);
// Starts it (once; a second call returns the running one's path); returns the
// pseudo-terminal's device path, or "" on failure.
std::string StartEmbeddedSimulator(bool streaming = false);
void StopEmbeddedSimulator();
