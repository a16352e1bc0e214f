// Values at fixed positions of a line of the instrument's text: its replies,
// its data lines and the lines of a stored file. One reader for all of them,
// below the subsystems that read such lines (link/, charts/, files/,
// settings/), so that a number reads the same wherever it is read.
#pragma once

#include <string>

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
