// The upload transfer: the upload reader that takes '!'-terminated blocks off
// the port, checks and writes them and acknowledges each; the two-second
// watchdog; and the end of a transfer, which hands the port back to the
// dispatcher and restarts the supervisor.
#include <cstdio>
#include <cstring>

#include "files/datafiles.h"
#include "files/files_callbacks.h"
#include "files/files_state.h"
#include "files/partial_copy.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kMaxBlockRead = 518;  // up to 516 data bytes and the two check bytes
constexpr int kBlockCount = 512;    // every accepted block counts this much for the progress
constexpr unsigned kMaxBadBlocks = 5;
constexpr unsigned kMaxTimeOuts = 4;
constexpr double kWatchdogSeconds = 2.0;

void ShowProgress() {
    float progress = upLoadSizePerCent == 0 ? 100.0f
                                            : static_cast<float>(upLoad.upLoadByteCount) /
                                                  static_cast<float>(upLoadSizePerCent);
    if (progress > 100.0f) progress = 100.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%2.1f%%", progress);
    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, text);
}

void RearmWatchdog() {
    SetCtrlAttribute(mainPanel, PANEL_UPLOADTIMER, ATTR_INTERVAL, kWatchdogSeconds);
}

// Why a transfer ended without a true copy of the instrument's file.
constexpr char kLinkLost[] = "The link to the instrument was lost.";
constexpr char kNoAnswer[] = "The instrument stopped sending.";
constexpr char kDamaged[] = "The instrument's blocks kept arriving damaged.";
constexpr char kWrongLength[] = "The instrument ended the file at another length than it reported.";
constexpr char kNotWritten[] = "The copy could not be written to the disk.";
constexpr char kStopped[] = "The upload was stopped.";

// What the progress says of an ending without a true copy.
constexpr char kFailedShown[] = "Failed";
constexpr char kAbortedShown[] = "Aborted";

// A copy that is not the instrument's file must never look like one: the
// progress says so, and the user is told how much arrived and where it is.
// What arrived stays on disk as NAME.partial; the chosen name is not written.
void ReportIncompleteCopy(const char* shown, const char* why, int received) {
    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, shown);
    char kept[700];
    if (FileExists(upLoad.upLoadPartialPath))
        std::snprintf(kept, sizeof kept, "What arrived is kept in %s, not in %s.",
                      upLoad.upLoadPartialPath, upLoad.upLoadPathName);
    else
        std::snprintf(kept, sizeof kept, "Nothing could be kept: %s could not be written.",
                      upLoad.upLoadPartialPath);
    char text[1200];
    std::snprintf(text, sizeof text,
                  "%s\nThe upload is incomplete: %d bytes arrived of the %d bytes "
                  "the instrument reported.\n%s",
                  why, received, upLoadFileSize, kept);
    MessagePopup("UP LOAD FILE", text);
}

// Ends a transfer that cannot give a true copy, telling the instrument to stop.
void EndIncomplete(const char* why) {
    const int received = upLoad.upLoadDataBytes;
    CloseUpLoadFile(1);
    ReportIncompleteCopy(kFailedShown, why, received);
}

// A transfer command; a write that fails means the instrument is gone, and
// waiting for the watchdog would only keep a dead transfer on the panel.
void SendOrEnd(const char* command) {
    if (SendTransferCommand(command) < 0) EndIncomplete(kLinkLost);
}

// The same block again, after a bad block or a silence; counted for the display.
void AskAgain() {
    upLoad.upLoadResends += 1;
    ShowUpLoadFigures();
    SendOrEnd("of,3\r\n");
}

// The instrument says the file is complete. Only a copy of the length it
// reported is its file, and only that copy takes the chosen name.
void EndOfFile() {
    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, "100%");
    const int received = upLoad.upLoadDataBytes;
    CloseUpLoadFile(0);
    if (!CopyIsWhole(true, received, upLoadFileSize)) {
        ReportIncompleteCopy(kFailedShown, kWrongLength, received);
        return;
    }
    if (KeepWholeCopy(upLoad.upLoadPathName) < 0) {
        SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, kFailedShown);  // not under the chosen name
        char text[1200];
        std::snprintf(text, sizeof text,
                      "The copy is whole (%d bytes), but it could not be given the name %s.\n"
                      "It is kept in %s.",
                      received, upLoad.upLoadPathName, upLoad.upLoadPartialPath);
        MessagePopup("UP LOAD FILE", text);
        return;
    }
    upLoad.upLoadCopyKept = 1;
    SetCtrlVal(mainPanel, PANEL_UPLOADPATH, upLoad.upLoadPathName);
}

void AcceptBlock(const char* data, int count) {
    const int written = CVI_WriteFile(upLoad.upLoadFile, data, count);
    if (written > 0) upLoad.upLoadDataBytes += written;
    upLoad.upLoadByteCount += kBlockCount;
    ShowProgress();
    ShowUpLoadFigures();
    if (written == -1) {
        SetCtrlVal(mainPanel, PANEL_UPLOADPATH, "*** File Write Error ***");
        EndIncomplete(kNotWritten);
        return;
    }
    upLoad.upLoadBadBlocks = 0;
    RearmWatchdog();
    SendOrEnd("of,2\r\n");  // the next block
}

void RejectBlock() {
    upLoad.upLoadBadBlocks += 1;
    if (upLoad.upLoadBadBlocks >= kMaxBadBlocks) {
        EndIncomplete(kDamaged);
        return;
    }
    AskAgain();
}

// One '!'-terminated unit: a message or a block. Returns the bytes read.
int ReadUnit() {
    char buffer[kMaxBlockRead + 2];
    int count = ComRdTerm(comPort, buffer, kMaxBlockRead, '!');
    if (count < 0) count = 0;
    buffer[count] = '\0';
    if (count < 3) return count;  // not a block; the watchdog asks again

    if (buffer[0] == '$') {
        if (std::strncmp(buffer, "$E2", 3) == 0) EndOfFile();
        else if (std::strncmp(buffer, "$E1", 3) != 0)
            SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, "100.0");
        return count;
    }
    const int dataCount = count - 2;
    unsigned char high = 0, low = 0;
    UpLoadCheckBytes(reinterpret_cast<const unsigned char*>(buffer), dataCount, &high, &low);
    if (static_cast<unsigned char>(buffer[dataCount]) == high &&
        static_cast<unsigned char>(buffer[dataCount + 1]) == low)
        AcceptBlock(buffer, dataCount);
    else RejectBlock();
    return count;
}

}  // namespace

void ComUpLoadCallback(int /*portNumber*/, int eventMask, void* /*callbackData*/) {
    if (!(eventMask & LWRS_RXFLAG)) return;
    // One event may stand for several units (a stray message and a block
    // arriving together): each is read now, or the reader would answer every
    // later block one unit late and write blocks twice. Only the bytes waiting
    // now are read so: a line that never stops sending cannot hold the reader
    // (and the whole interface) longer than one read's time-out.
    int waiting = GetInQLen(comPort);
    do {
        waiting -= ReadUnit() + 1;  // and its terminator
    } while (waiting > 0 && upLoad.upLoadFileOpen && GetInQLen(comPort) > 0);
}

int UpLoadTimer(int /*panel*/, int /*control*/, int /*event*/, void* /*callbackData*/,
                int /*eventData1*/, int /*eventData2*/) {
    // Accepted blocks do not clear the count: the fourth expiry of a transfer,
    // however late, ends it.
    upLoad.upLoadTimeOuts += 1;
    if (upLoad.upLoadTimeOuts >= kMaxTimeOuts) {
        EndIncomplete(kNoAnswer);
        return 0;
    }
    RearmWatchdog();
    AskAgain();
    return 0;
}

void AbortUpLoad() {
    const bool transferRan = upLoad.upLoadFileOpen != 0;
    const int received = upLoad.upLoadDataBytes;
    CloseUpLoadFile(1);
    if (transferRan) ReportIncompleteCopy(kAbortedShown, kStopped, received);
}

void CloseUpLoadFile(int sendStop) {
    const bool transferRan = upLoad.upLoadFileOpen != 0;
    SetCtrlAttribute(mainPanel, PANEL_UPLOADTIMER, ATTR_ENABLED, 0);
    InstallDispatcher();
    SetCtrlVal(mainPanel, PANEL_UPLOADFILE, 0);
    if (sendStop) {
        Delay(0.5);
        SendTransferCommand("of,4\r\n");  // unanswered; nothing to do if it fails
    }
    FlushInQ(comPort);
    SetCtrlAttribute(mainPanel, PANEL_CHANGECOMPORT, ATTR_DIMMED, 0);
    SetCtrlAttribute(mainPanel, PANEL_RESCAN, ATTR_DIMMED, 0);
    if (upLoad.upLoadFileOpen) CVI_CloseFile(upLoad.upLoadFile);
    upLoad.upLoadFileOpen = 0;
    HoldWireForTransfer(0);
    LinkUploadEnded();                     // the supervisor reads the whole configuration again
    if (transferRan) ShowUpLoadFigures();  // the final figures, without a time left
}
