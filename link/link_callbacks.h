// The callbacks of link/'s controls and menu items: the port selector, the
// rescan button, the supervisor's timer, Port › Open Device by Path.
#pragma once

#include "ui/callback_declarations.h"

// X(name)
#define LINK_CONTROL_CALLBACKS(X) X(ComPort) X(ChangeComport) X(ReScan) X(SecondTimer)
#define LINK_MENU_CALLBACKS(X) X(OpenDeviceByPath)

LINK_CONTROL_CALLBACKS(KELVARA_CTRL_CALLBACK)
LINK_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)
