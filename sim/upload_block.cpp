#include "sim/upload_block.h"

namespace sim {

namespace {

unsigned char Adjust(unsigned char b) {
    if (b == 0x00) b = 0x01;
    if (b == 0x21) b = 0x22;
    return b;
}

}  // namespace

void CheckBytes(const char* data, size_t count, unsigned char& high, unsigned char& low) {
    unsigned long sum = 0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<unsigned char>(data[i]);
    high = Adjust(static_cast<unsigned char>((sum >> 8) & 0xFF));
    low = Adjust(static_cast<unsigned char>(sum & 0xFF));
}

std::string MakeBlock(const char* data, size_t count, bool corrupt) {
    unsigned char h = 0, l = 0;
    CheckBytes(data, count, h, l);
    if (corrupt) {
        // Flip a bit of L and adjust again: the result always differs from
        // the true L and never breaks the framing.
        l = Adjust(static_cast<unsigned char>(l ^ 0x10));
    }
    std::string block(data, count);
    block += static_cast<char>(h);
    block += static_cast<char>(l);
    block += kBlockEnd;
    return block;
}

}  // namespace sim
