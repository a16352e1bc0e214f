// How a folder declares the callbacks the main panel's resource binds to its
// controls and menu items: it lists their names in an X(name) table of its
// own (LINK_CONTROL_CALLBACKS in link/link_callbacks.h, ...) and declares
// them with these. app/panel_callbacks.h joins the tables and
// app/panel_bindings.cpp binds every name, so no floor below app/ names the
// callbacks of another.
#pragma once

#define KELVARA_CTRL_CALLBACK(name) \
    int name(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
#define KELVARA_MENU_CALLBACK(name) \
    void name(int menuBar, int menuItem, void* callbackData, int panel);
