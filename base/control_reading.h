// Reading an integer control (switch, ring, numeric) of a panel: the value, or
// 0 when the control cannot be read.
#pragma once

#include "platform/platform.h"

inline int IntControlValue(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}
