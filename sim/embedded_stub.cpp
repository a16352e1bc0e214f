// Placeholder until the simulator is built.
#include "sim/embedded.h"

std::string StartEmbeddedSimulator() { return {}; }
void StopEmbeddedSimulator() {}
