// Commands typed to a running simulator (its standard input), one a line:
//   fault NAME[=VALUE]   switch a fault on (see FaultHelp)
//   clear NAME | all     switch it off
//   faults               list the faults in force
//   status               settings, clock, outputs, files, the sea
//   help                 this list
//   quit                 end the simulator
#pragma once

#include <string>

#include "sim/engine.h"

namespace sim {

// Carries out one command at engine time `now`; `answer` gets the text to
// show. Returns false for "quit".
bool ConsoleCommand(Engine& engine, const std::string& line, double now, std::string& answer);
const char* ConsoleHelp();

}  // namespace sim
