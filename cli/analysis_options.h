// The analysis settings that analyze and report both take from their command
// line (--sensor-height, --device, --water, --atmosphere, --utc-offset,
// --window, --k-min, --no-tail, --latitude/--longitude, --station,
// --max-filled), read and checked in one place so the two commands cannot
// drift apart.
#pragma once

#include <string>

#include "analysis/settings.h"
#include "cli/arguments.h"

namespace cli {

// A finite number and nothing else.
bool ParseNumber(const std::string& text, double* value);

// Takes the options above out of `args` into *settings (its sensor, the
// history of the command line). False after a usage error, its exit code in
// *code. Without --sensor-height (*heightGiven false) the sensor is on the
// bed: once the whole command line is read, SayWhereTheSensorIs tells so.
bool TakeAnalysisOptions(Arguments& args, const Invocation& invocation,
                         analysis::Settings* settings, bool* heightGiven, int* code);
void SayWhereTheSensorIs(const std::string& command);

}  // namespace cli
