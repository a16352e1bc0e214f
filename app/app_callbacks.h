// The callbacks of app/'s menu items and the main panel's own callback
// (its close box).
#pragma once

#include "ui/callback_declarations.h"

// X(name)
#define APP_MENU_CALLBACKS(X) X(ExitKelvara) X(ScaleResizeMenu) X(AboutKelvara)

APP_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)

int panelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
