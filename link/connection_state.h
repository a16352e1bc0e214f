// The link's own working state: what the connection supervisor, the reply
// dispatcher and the command senders keep between their calls. Only link/ reads or writes it; the
// program's one reset (ResetProgramState) puts it back with
// ResetConnectionState.
#pragma once

#include <string>

#include "link/link_state.h"

// Where the keep-alive probe of a connected link stands.
enum ProbeState : int {
    kProbeNone = 0,       // not connected since the last start
    kProbeConnected = 2,  // shown as connected; no probe sent
    kProbing = 3,         // the keep-alive was sent at the last tick
    kProbeAnswered = 4,   // its echo came back
};

struct ConnectionState {
    int configStep = 0;       // 1..ConfigurationStepCount() while reading; stays there
    int supervisorTicks = 0;  // ticks since the last reset
    int lastStepSeen = 0;     // configStep at the previous tick of state 1
    ProbeState probeState = kProbeNone;
    char pendingCommand[kLastCommandSize] = "";  // lastCommand found unanswered at a tick
    double callStart = 0.0;                      // when the running dispatcher call began
    int lineAnswersPending = 0;  // the reply being handled answers the pending command
    int reopenDue = 0;           // the port was closed to be opened again at a tick (ReOpenComPort)
    double closedAt = 0.0;       // Timer() when it was closed
    int wireHeldForTransfer = 0;  // an upload transfer has the wire (HoldWireForTransfer)
    // For the line that says why the link is not up (link_reason.cpp):
    double lastDataLineTime = -1.0;  // Timer() of the last data line; -1 none since connecting
    int noAnswer = 0;     // a tick found the instrument silent (a step or a probe unanswered)
    int openFailure = 0;  // why the last open of failedPort failed (kComOpen...), 0 it did not
    int failedPort = 0;
    int portLost = 0;  // the open port hung up or vanished; cleared by the next open
    // What the panel shows, so each is written only when it changes.
    std::string reasonShown;
    int connectedShown = -1;  // the status "Connected" (1) or "Not Connected" (0); -1 unknown
};

extern ConnectionState connection;
