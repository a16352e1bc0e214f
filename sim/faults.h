// Faults the simulated instrument can be told to show, each switchable while it
// runs (the fronts' --fault option and stdin commands, tests through State).
#pragma once

#include <set>
#include <string>

namespace sim {

struct Faults {
    bool silence = false;  // "silence": hears and acts, sends nothing
    int dropEvery = 0;     // "drop=N": every Nth reply is not sent
    int errorEvery = 0;    // "error=N": every Nth reply is an "E" line instead
    std::set<int>
        badBlocks;  // "badblock=B[,B...]": upload blocks (1-based) sent with bad check bytes
    int badBlockRepeat = 1;     // "badblock-repeat=K": how many sendings of each are bad
    double stallSeconds = 0.0;  // "stall=S": hold one upload block back S seconds
    int stallBlock = 2;         // "stall-block=B": which block (1-based)
    int noiseEvery = 0;         // "noise=N": noise bytes before every Nth sample period
    int longLineEvery = 0;      // "longline=N": an over-long line in every Nth sample period
    bool refuse = false;        // "refuse": settings keep their value (old value echoed)
    bool hangup = false;        // "hangup[=S]": the line closes (S > 0: for S seconds)
    double hangupSeconds = 0.0;
};

// Switches a fault on: "NAME" or "NAME=VALUE". False (and *error) when the
// name or value is not understood.
bool SetFault(Faults& faults, const std::string& setting, std::string* error = nullptr);
// Switches it off again ("all" clears every fault).
bool ClearFault(Faults& faults, const std::string& name, std::string* error = nullptr);
// The faults in force, as "NAME=VALUE" words ("none" when none).
std::string DescribeFaults(const Faults& faults);
// One line per fault name with what it does (for --help and "faults").
const char* FaultHelp();

}  // namespace sim
