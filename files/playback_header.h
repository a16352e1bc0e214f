// The header at the start of a stored file, as playback reads it.
#pragma once

constexpr int kMaxHeaderLength = 250;

// Collects the header from the first `count` bytes of a file (bytes beyond
// them count as NUL) into `header` (kMaxHeaderLength + 1 bytes, NUL-terminated):
// the lines up to the first empty line, without their CRs, each ending in LF.
// Returns the header's length, or 0 when no empty line came within
// kMaxHeaderLength characters (the text then holds those characters).
int CollectFileHeader(const char* bytes, int count, char* header);
// The pressure-range code of a header of at least 150 characters: the integer
// 23 characters after its first line end, the fifteenth character of the part
// number on the second line. Returns false for a shorter header.
bool HeaderRangeCode(const char* header, int length, int* code);
