// The instrument's line protocol: the three ways a command is sent (the
// values of a received line are read with base/line_values.h).
#pragma once

#include "base/line_values.h"

// Longest line the program reads from the instrument (the rest of a longer line
// is read as the next line).
constexpr int kMaxLineLength = 25;

// Every command reaches the port through the functions below. While an upload
// transfer holds the wire, only the transfer's own commands (SendTransferCommand)
// are written: anything else would make the instrument answer into the middle
// of the file. The others then write nothing and change nothing (lastCommand
// and awaitingReply keep the transfer's values); the configuration is read
// again when the transfer ends.
void HoldWireForTransfer(int held);
int WireHeldForTransfer();

// Tracked: formatted into lastCommand, written when comPort is not 0, then
// awaitingReply = 1 (also when nothing was written).
void SendTracked(const char* command);
// Through lastCommand, written when comPort is not 0, awaitingReply untouched.
void SendThroughLastCommand(const char* command);
// Straight from its text when comPort is not 0; lastCommand untouched.
void SendStraight(const char* command);
// lastCommand written again as it stands (a retry), when comPort is not 0.
void WriteLastCommand();
// A reply row that handles its answer itself has it: awaitingReply is
// cleared, as when a row returns kReplyAnswered.
void ReplyAnswered();
// A command of the upload transfer, through lastCommand, written also while
// the wire is held. Negative when it could not be written (no port, or the
// port failed: the instrument is gone).
int SendTransferCommand(const char* command);
