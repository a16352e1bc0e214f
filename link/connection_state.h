// The link's own working state: what the connection supervisor, the reply
// dispatcher and the command senders keep between their calls. Only link/ reads or writes it; the
// program's one reset (ResetProgramState) puts it back with
// ResetConnectionState.
#pragma once

#include <string>

#include "base/state.h"

struct ConnectionState {
    int configStep = 0;       // 1..22 while reading; stays 22 afterwards
    int supervisorTicks = 0;  // ticks since the last reset
    int lastStepSeen = 0;     // configStep at the previous tick of state 1
    int probeState = 0;       // 2 connected, 3 probing, 4 probe answered
    char pendingCommand[kLastCommandSize] = "";  // lastCommand found unanswered at a tick
    double callStart = 0.0;   // when the running dispatcher call began
    int wireHeldForTransfer = 0;  // an upload transfer has the wire (HoldWireForTransfer)
    // For the line that says why the link is not up (link_reason.cpp):
    double lastDataLineTime = -1.0;  // Timer() of the last data line; -1 none since connecting
    int noAnswer = 0;         // a tick found the instrument silent (a step or a probe unanswered)
    int openFailure = 0;      // why the last open of failedPort failed (kComOpen...), 0 it did not
    int failedPort = 0;
    std::string reasonShown;  // the text on the panel, so it is written only when it changes
};

extern ConnectionState connection;
