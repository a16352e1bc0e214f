// The simulated instrument that `kelvara --simulate` runs inside the program,
// on a pseudo-terminal of its own, in real time on a thread of its own (it is
// the outside world, not part of the program's user-interface thread).
#pragma once

#include <string>

// Starts it; returns the pseudo-terminal's device path, or "" on failure.
std::string StartEmbeddedSimulator();
void StopEmbeddedSimulator();
