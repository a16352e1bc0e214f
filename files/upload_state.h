// State of a flash-card upload, shared by the request (upload_request.cpp) and
// the transfer (upload_transfer.cpp).
#pragma once

constexpr int kUpLoadPathSize = 261;     // up to 260 characters and the terminator
constexpr int kLargeUpLoadSize = 1000000;  // above this the user is asked first

extern int upLoadButtonState;       // the upload toggle as read on its commit
extern int upLoadFileNumber;        // the file asked for with "OI", used by "OF,2"
extern int upLoadByteCount;         // 512 per accepted block (drives the progress)
extern int upLoadDataBytes;         // data bytes really written (checked at "$E2")
extern unsigned upLoadBadBlocks;    // consecutive rejected blocks
extern unsigned upLoadTimeOuts;     // watchdog expiries in this transfer
extern int upLoadFile;
extern int upLoadFileOpen;
extern char upLoadPathName[kUpLoadPathSize];

// The two check bytes H and L of a block's data (0x00 sent as 0x01, the
// terminator '!' as 0x22, so neither appears in a block's trailer).
void UpLoadCheckBytes(const unsigned char* data, int count, unsigned char* high,
                      unsigned char* low);

// Back to the start-up values (tests).
void ResetUpLoadState();
