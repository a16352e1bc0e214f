// The framing of a flash-card file upload: blocks of up to 512 data bytes,
// check byte H, check byte L, then the terminator '!'.
#pragma once

#include <cstddef>
#include <string>

namespace sim {

constexpr size_t kBlockSize = 512;
constexpr char kBlockEnd = '!';
// Sent instead of a block when the file has no more (or no) bytes.
constexpr const char* kEndOfFile = "$E2!";

// The 16-bit sum of the bytes (unsigned), split into H (bits 8-15) and L
// (bits 0-7), each adjusted so that it is never 0x00 (sent as 0x01) nor the
// terminator 0x21 (sent as 0x22).
void CheckBytes(const char* data, size_t count, unsigned char& high, unsigned char& low);
// One block on the wire: data, H, L, '!'. `corrupt` spoils both check bytes
// (still never 0x00 or 0x21) so the receiver rejects the block.
std::string MakeBlock(const char* data, size_t count, bool corrupt = false);

}  // namespace sim
