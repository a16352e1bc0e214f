// Reading the fields of a data line at fixed character positions, without
// allocating and without depending on the C locale (the Qt face switches the
// process to the user's locale, where strtod may expect a decimal comma).
#pragma once

// Decimal integer at `position`: leading blanks and one sign, digits up to the
// first other character; no digits (or a position past the end of the line)
// give 0. Values beyond the range of int are clamped. `end`, when given,
// receives the position after the last character used (== position when
// nothing converted).
int DataLineInt(const char* line, int position, int* end = nullptr);
// Decimal number at `position`, read as LineDoubleAt (base/line_values.h) reads
// it, except that a value beyond the range of a double gives the largest finite
// double of its sign.
double DataLineDouble(const char* line, int position);
// Copies at most `maxLength` characters from `position` into `out` (which holds
// maxLength + 1 bytes), stopping at the end of the line or at a carriage return
// or line feed. Returns the number of characters copied.
int DataLineText(const char* line, int position, int maxLength, char* out);
