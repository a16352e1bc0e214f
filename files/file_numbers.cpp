// The flash-card file controls: reading the active file number, starting a
// new file, and the instrument's answers to both.
#include "base/help.h"
#include "files/datafiles.h"
#include "files/files_callbacks.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

int ReadActiveFile(int panel, int /*control*/, int event, void* /*callbackData*/,
                   int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT) {
        // Dimmed until "$RP" fills them again.
        SetCtrlAttribute(panel, PANEL_ACTIVEFILENUMBER, ATTR_DIMMED, 1);
        SetCtrlAttribute(panel, PANEL_STARTNEWFILE, ATTR_DIMMED, 1);
        SetCtrlAttribute(panel, PANEL_UPLOADFILENUMBER, ATTR_DIMMED, 1);
        SetCtrlAttribute(panel, PANEL_UPLOADFILE, ATTR_DIMMED, 1);
        SendTracked("RP\r\n");
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_READ_ACTIVE_FILE);
    }
    return 0;
}

int StartNewFile(int panel, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                 int /*eventData2*/) {
    if (event == EVENT_COMMIT) {
        SetCtrlAttribute(panel, PANEL_STARTNEWFILE, ATTR_DIMMED, 1);
        SendTracked("WP,1\r\n");
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_START_NEW_FILE);
    }
    return 0;
}

void FileNumberReply(int n, int isNewFileEcho) {
    // The read button is dimmed with the configuration (no link, or an upload
    // holding the wire) and comes back with the number it reads.
    SetCtrlAttribute(mainPanel, PANEL_ACTIVEFILENUMBER, ATTR_DIMMED, 0);
    SetCtrlAttribute(mainPanel, PANEL_READACTIVEFILE, ATTR_DIMMED, 0);
    SetCtrlVal(mainPanel, PANEL_ACTIVEFILENUMBER, n);
    // File 0 means the card holds no file yet, so there is nothing to close;
    // the echo of "WP,1" enables the button all the same.
    if (isNewFileEcho || n != 0) SetCtrlAttribute(mainPanel, PANEL_STARTNEWFILE, ATTR_DIMMED, 0);
    if (n > 1) {
        // Only closed files, 1 to n - 1, can be uploaded.
        SetCtrlAttribute(mainPanel, PANEL_UPLOADFILENUMBER, ATTR_DIMMED, 0);
        SetCtrlAttribute(mainPanel, PANEL_UPLOADFILE, ATTR_DIMMED, 0);
        SetCtrlAttribute(mainPanel, PANEL_UPLOADFILENUMBER, ATTR_MAX_VALUE, n - 1);
    }
    ReplyAnswered();
}
