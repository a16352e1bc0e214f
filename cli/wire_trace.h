// The lines on the wire as kelvara-cli sees them: shown on standard error
// with --verbose, and the instrument's latest answers kept for `info`.
#pragma once

#include <string>

namespace cli {

// Watches the serial port from now on (prints the lines with --verbose).
void TraceWire();
// The latest line the instrument sent that begins with `prefix` ("$RS"), or "".
std::string LatestReply(const std::string& prefix);

}  // namespace cli
