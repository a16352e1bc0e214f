// The panel as an upload starts from it without a real connection (the
// upload tests and the upload fuzz harness): the instrument's outputs off at
// 8 Hz, file 2 of up to 100 chosen, and the upload button enabled.
#pragma once

#include "platform/platform.h"
#include "ui/kelvara_ids.h"

inline void PrepareUploadOfFile2(int panel) {
    SetCtrlVal(panel, PANEL_OUTPUTLOCAL, 0);
    SetCtrlVal(panel, PANEL_OUTPUTBLUE, 0);
    SetCtrlVal(panel, PANEL_OUTPUTSHORE, 0);
    SetCtrlVal(panel, PANEL_SAMPLERATE, 8);
    SetCtrlAttribute(panel, PANEL_UPLOADFILENUMBER, ATTR_MAX_VALUE, 100);
    SetCtrlAttribute(panel, PANEL_UPLOADFILENUMBER, ATTR_DIMMED, 0);
    SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, 2);
    SetCtrlAttribute(panel, PANEL_UPLOADFILE, ATTR_DIMMED, 0);
}
