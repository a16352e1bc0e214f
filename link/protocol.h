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

// Tracked: formatted into lastCommand, written when comPort is not 0, then
// awaitingReply = 1 (also when nothing was written).
void SendTracked(const char* command);
// Through lastCommand, written when comPort is not 0, awaitingReply untouched.
void SendThroughLastCommand(const char* command);
// Straight from its text when comPort is not 0; lastCommand untouched.
void SendStraight(const char* command);
