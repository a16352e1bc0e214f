/*
 * Holds the single upload state shared by the request and the transfer, and derives a block's
 * check bytes from its data bytes' sum.
 */
#include "files/upload_state.h"

UpLoadState upLoad;

namespace {

unsigned char AdjustCheckByte(unsigned value) {
    if (value == 0x00) return 0x01;
    if (value == 0x21) return 0x22;
    return static_cast<unsigned char>(value);
}

}  // namespace

void UpLoadCheckBytes(const unsigned char* data, int count, unsigned char* high,
                      unsigned char* low) {
    unsigned sum = 0;
    // For example, a sum of 0x0121 gives high 0x01 and low 0x21, which is sent as 0x22.
    for (int i = 0; i < count; ++i) sum += data[i];
    *high = AdjustCheckByte((sum >> 8) & 0xFF);
    *low = AdjustCheckByte(sum & 0xFF);
}
