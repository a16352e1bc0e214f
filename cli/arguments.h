// Reading a subcommand's words: the device, options with a value, flags and
// the words left over.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace cli {

class Arguments {
public:
    explicit Arguments(const Invocation& invocation)
        : command_(invocation.command), words_(invocation.words), simulate_(invocation.simulate) {}

    // The DEVICE word (the first word), or "" with --simulate. False after a
    // usage error (the exit code is then in *code).
    bool Device(std::string* device, int* code);
    // Takes "--name" (and its value for TakeValue) out of the words; true when present.
    bool TakeFlag(const std::string& name);
    bool TakeValue(const std::string& name, std::string* value, int* code);
    // The words not taken; an unknown option among them is a usage error.
    bool Rest(std::vector<std::string>* rest, int* code);
    bool simulate() const { return simulate_; }
    const std::string& command() const { return command_; }

private:
    std::string command_;
    std::vector<std::string> words_;
    bool simulate_;
};

}  // namespace cli
