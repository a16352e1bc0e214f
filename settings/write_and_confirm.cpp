// Write and confirm: how every setting of the instrument is changed. The
// control is dimmed while the command is on its way; the reply dispatcher
// enables it again when the instrument echoes the value the control holds.
#include <cstdio>

#include "link/protocol.h"
#include "platform/platform.h"
#include "settings/settings.h"

void SendSetting(const char* letters, int value, SettingEncoding encoding) {
    // Gives the instrument time to finish with whatever it was doing before the
    // next command arrives.
    Delay(0.1);
    int wireValue = value;
    if (encoding == SETTING_SWITCH) wireValue = value != 0 ? 1 : 2;
    char command[32];
    std::snprintf(command, sizeof command, "%s,%i\r\n", letters, wireValue);
    SendTracked(command);
}

void WriteAndConfirm(int panel, int control, const char* letters, SettingEncoding encoding) {
    SetCtrlAttribute(panel, control, ATTR_DIMMED, 1);
    int value = 0;
    GetCtrlVal(panel, control, &value);
    SendSetting(letters, value, encoding);
}

void ShowEditing(int panel, int control, int hint) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, VAL_RED);
    SetCtrlAttribute(panel, hint, ATTR_VISIBLE, 1);
}

void EndEditing(int panel, int control, int hint) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, VAL_BLACK);
    SetCtrlAttribute(panel, hint, ATTR_VISIBLE, 0);
}
