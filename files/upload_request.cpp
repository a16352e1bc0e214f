// Asking for an upload: the upload button, the size reply with its large-file
// question, and the start of the transfer (destination file, hand-over of the
// port from the dispatcher to the upload reader).
#include <cstdio>

#include "base/control_reading.h"
#include "base/help.h"
#include "files/datafiles.h"
#include "files/files_callbacks.h"
#include "files/files_state_owner.h"
#include "files/partial_copy.h"
#include "files/save_path.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kUpLoadNotifyCount = 600;
constexpr double kWatchdogSeconds = 2.0;

void UpLoadButtonOff() { SetCtrlVal(mainPanel, PANEL_UPLOADFILE, 0); }

}  // namespace

int UpLoadFile(int panel, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
               int /*eventData2*/) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_UPLOAD_FILE);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;

    GetCtrlVal(panel, PANEL_UPLOADFILE, &upLoad.upLoadButtonState);
    if (upLoad.upLoadButtonState == 0) {
        AbortUpLoad();
        return 0;
    }
    // The instrument cannot stream and upload at once, and above 8 Hz it is
    // too busy sampling to send its card.
    const bool outputOn = IntControlValue(mainPanel, PANEL_OUTPUTLOCAL) ||
                          IntControlValue(mainPanel, PANEL_OUTPUTBLUE) ||
                          IntControlValue(mainPanel, PANEL_OUTPUTSHORE);
    int sampleRate = 0;
    GetCtrlVal(panel, PANEL_SAMPLERATE, &sampleRate);
    if (outputOn) {
        ShowMessage(MSG_UPLOAD_OUTPUTS_ON);
        UpLoadButtonOff();
        return 0;
    }
    if (sampleRate > 8) {
        ShowMessage(MSG_UPLOAD_RATE_TOO_HIGH);
        UpLoadButtonOff();
        return 0;
    }
    GetCtrlVal(panel, PANEL_UPLOADFILENUMBER, &upLoad.upLoadFileNumber);
    ClearUpLoadDisplay();  // nothing of the last transfer may pass for this one's
    char command[kLastCommandSize];
    std::snprintf(command, sizeof command, "OI,%04i\r\n", upLoad.upLoadFileNumber);
    SendThroughLastCommand(command);
    return 0;
}

int UpLoadSizeReply(const char* line) {
    FilesStateToChange().upLoadFileSize = LineIntAt(line, 4);
    FilesStateToChange().upLoadSizePerCent = upLoadFileSize / 100;
    ShowUpLoadSize();  // what the question below is about
    if (upLoadFileSize <= kLargeUpLoadSize) return StartUpLoadFile();
    if (AskConfirm(MSG_LARGE_FILE_CONFIRM) == 1) return StartUpLoadFile();
    UpLoadButtonOff();
    return 0;
}

int StartUpLoadFile() {
    if (!ChooseSaveFile("Save UpLoad File To:", "UP LOAD FILE", "Nothing has been uploaded.",
                        upLoad.upLoadPathName, kUpLoadPathSize, PartialCopyPath)) {
        UpLoadButtonOff();
        return 0;
    }
    // The bytes go to NAME.partial until the copy is whole (files/partial_copy.h).
    const std::string partial = PartialCopyPath(upLoad.upLoadPathName);
    std::snprintf(upLoad.upLoadPartialPath, sizeof upLoad.upLoadPartialPath, "%s", partial.c_str());
    upLoad.upLoadCopyKept = 0;
    // An invalid handle is not reported here: the first block's write fails
    // and the write-error path ends the transfer with a message.
    upLoad.upLoadFile =
        CVI_OpenFile(upLoad.upLoadPartialPath, VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_BINARY);
    SetCtrlVal(mainPanel, PANEL_UPLOADPATH, upLoad.upLoadPartialPath);
    upLoad.upLoadBadBlocks = 0;
    upLoad.upLoadTimeOuts = 0;
    upLoad.upLoadFileOpen = 1;

    // Nothing else may talk to the instrument during the transfer: the
    // supervisor rests and starts over afterwards.
    LinkUploadStarted();
    SetCtrlAttribute(mainPanel, PANEL_UPLOADTIMER, ATTR_INTERVAL, kWatchdogSeconds);
    SetCtrlAttribute(mainPanel, PANEL_UPLOADTIMER, ATTR_ENABLED, 1);
    InstallComCallback(comPort, LWRS_RXFLAG, kUpLoadNotifyCount, '!', ComUpLoadCallback, nullptr);
    DimAllConfig(1);

    HoldWireForTransfer(1);  // from here on only the transfer talks to the instrument

    char command[kLastCommandSize];
    std::snprintf(command, sizeof command, "OF,2,%04i\r\n", upLoad.upLoadFileNumber);
    Delay(0.5);
    FlushInQ(comPort);             // whatever the dispatcher left unread is not part of the file
    SendTransferCommand(command);  // a port already gone shows at the watchdog's first ask

    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, "0%");
    upLoad.upLoadByteCount = 0;
    upLoad.upLoadDataBytes = 0;
    upLoad.upLoadResends = 0;
    upLoad.upLoadStartTime = Timer();
    ShowUpLoadFigures();
    return 1;
}
