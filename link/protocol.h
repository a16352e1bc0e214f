// The instrument's line protocol: safe reading of values at fixed positions of
// a received line, and the three ways a command is sent.
#pragma once

#include <string>

// Longest line the program reads from the instrument (the rest of a longer line
// is read as the next line).
constexpr int kMaxLineLength = 25;

// Values at a fixed position of a NUL-terminated line. A position at or beyond
// the end of the line converts as 0 / 0.0 / empty text; nothing is read past
// the terminator. Integers and fractions: leading blanks and one sign, stop at
// the first character that does not fit, no digits give 0. Both read the same
// in every locale (a point is the decimal point). An integer beyond the range
// of int gives INT_MAX or INT_MIN; a fraction beyond the range of a double
// gives an infinity.
int LineIntAt(const char* line, int position);
double LineDoubleAt(const char* line, int position);
// At most maxLength characters from position (fewer where the line ends).
std::string LineTextAt(const char* line, int position, int maxLength = 1 << 30);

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
// A command of the upload transfer, through lastCommand, written also while
// the wire is held. Negative when it could not be written (no port, or the
// port failed: the instrument is gone).
int SendTransferCommand(const char* command);
