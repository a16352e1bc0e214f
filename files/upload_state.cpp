#include "files/upload_state.h"

#include "link/protocol.h"

int upLoadButtonState = 0;
int upLoadFileNumber = 0;
int upLoadByteCount = 0;
int upLoadDataBytes = 0;
unsigned upLoadBadBlocks = 0;
unsigned upLoadTimeOuts = 0;
int upLoadFile = 0;
int upLoadFileOpen = 0;
char upLoadPathName[kUpLoadPathSize] = "";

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
    for (int i = 0; i < count; ++i) sum += data[i];
    *high = AdjustCheckByte((sum >> 8) & 0xFF);
    *low = AdjustCheckByte(sum & 0xFF);
}

void ResetUpLoadState() {
    upLoadButtonState = upLoadFileNumber = upLoadByteCount = upLoadDataBytes = 0;
    upLoadBadBlocks = upLoadTimeOuts = 0;
    upLoadFile = upLoadFileOpen = 0;
    upLoadPathName[0] = '\0';
    HoldWireForTransfer(0);
}
