// Ending the program (close box, File > Exit) and the scale-contents toggle.
#include "app/app_callbacks.h"
#include "files/files_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

void EndProgram() {
    CloseFilesAtExit();
    QuitUserInterface(0);
}

}  // namespace

int panelCB(int /*panel*/, int event, void* /*callbackData*/, int /*eventData1*/,
            int /*eventData2*/) {
    if (event == EVENT_CLOSE) EndProgram();
    return 0;
}

void ExitKelvara(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    EndProgram();
}

void ScaleResizeMenu(int menuBar, int menuItem, void* /*callbackData*/, int panel) {
    int checked = 0;
    GetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, &checked);
    const int scale = checked ? 0 : 1;
    SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, scale);
    SetPanelAttribute(panel, ATTR_SCALE_CONTENTS_ON_RESIZE, scale);
}
