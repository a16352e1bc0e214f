// Every callback the main panel's resource (ui/Kelvara.uir) binds to a
// control, a menu item or the panel itself: the tables of the folders that
// own them, joined here, where the subsystems are wired together
// (app/panel_bindings.cpp binds the names).
#pragma once

#include "analysis_window/window_callbacks.h"
#include "app/app_callbacks.h"
#include "charts/chart_callbacks.h"
#include "files/files_callbacks.h"
#include "link/link_callbacks.h"
#include "settings/settings_callbacks.h"

// X(name)
// A table, laid out by hand:
// clang-format off
#define KELVARA_CONTROL_CALLBACKS(X)                                              \
    LINK_CONTROL_CALLBACKS(X) SETTINGS_CONTROL_CALLBACKS(X)                       \
    CHARTS_CONTROL_CALLBACKS(X) FILES_CONTROL_CALLBACKS(X)
#define KELVARA_MENU_CALLBACKS(X)                                                 \
    APP_MENU_CALLBACKS(X) LINK_MENU_CALLBACKS(X) FILES_MENU_CALLBACKS(X)          \
    CHARTS_MENU_CALLBACKS(X) ANALYSIS_WINDOW_MENU_CALLBACKS(X)
// clang-format on
