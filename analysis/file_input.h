// Reads a file for the analysis chunk by chunk, and stops when asked between
// chunks, whatever the input: a stored file, a pipe that stays silent, a
// device that never ends (/dev/zero). A pipe or a device is waited on at
// most 0.1 s at a time, so a stop request is seen within that; a directory
// is named as one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace analysis {

enum class InputEnd {
    Complete,   // read to its end
    Stopped,    // the stop request came first
    Unreadable  // could not be opened (also a directory), or a read failed
};

struct InputOutcome {
    InputEnd end = InputEnd::Complete;
    long long bytes = 0;
    std::string message;  // why it is unreadable: "cannot open PATH: ...", "PATH is a directory"
};

struct InputCalls {
    std::function<void(const char* data, size_t size)> chunk;
    std::function<bool()> stop;            // polled before each chunk and while waiting
    std::function<void(double)> progress;  // 0 to 1 by bytes, for a file of known size
};

InputOutcome ReadInput(const std::string& path, const InputCalls& calls);

}  // namespace analysis
