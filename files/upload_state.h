// State of a flash-card upload, shared by the request (upload_request.cpp) and
// the transfer (upload_transfer.cpp).
#pragma once

constexpr int kUpLoadPathSize = 261;  // up to 260 characters and the terminator
// The file the bytes go to: the chosen path and ".partial" (files/partial_copy.h).
constexpr int kUpLoadPartialPathSize = kUpLoadPathSize + 8;
constexpr int kLargeUpLoadSize = 1000000;  // above this the user is asked first

struct UpLoadState {
    int upLoadButtonState = 0;     // the upload toggle as read on its commit
    int upLoadFileNumber = 0;      // the file asked for with "OI", used by "OF,2"
    int upLoadByteCount = 0;       // 512 per accepted block (drives the progress)
    int upLoadDataBytes = 0;       // data bytes really written (checked at "$E2")
    unsigned upLoadBadBlocks = 0;  // consecutive rejected blocks
    unsigned upLoadTimeOuts = 0;   // watchdog expiries in this transfer
    int upLoadFile = 0;
    int upLoadFileOpen = 0;
    char upLoadPathName[kUpLoadPathSize] = "";            // the name the user chose
    char upLoadPartialPath[kUpLoadPartialPathSize] = "";  // what is written until the copy is whole
    int upLoadCopyKept = 0;  // the last transfer's copy was whole and has the chosen name
    // For the figures beside the percentage (upload_display.cpp):
    int upLoadResends = 0;         // "of,3" asks in this transfer (bad blocks and time-outs)
    double upLoadStartTime = 0.0;  // Timer() when "OF,2" was sent
};
extern UpLoadState upLoad;

// The upload display beside the percentage: bytes received of the reported
// size, the rate in kB/s, the time left and the blocks asked for again.
// Shown at the start of a transfer and renewed with every block and re-send.
void ShowUpLoadFigures();
// Before the large-file question: the reported size and the time the
// transfer takes at the line's pace.
void ShowUpLoadSize();
// Empties the percentage and the figures, so none of a finished or failed
// transfer stays once another transfer or a playback starts; a running
// transfer keeps them.
void ClearUpLoadDisplay();

// The two check bytes H and L of a block's data (0x00 sent as 0x01, the
// terminator '!' as 0x22, so neither appears in a block's trailer).
void UpLoadCheckBytes(const unsigned char *data, int count, unsigned char *high,
                      unsigned char *low);
