// Printing what the user sees: the whole main panel, the raw-data chart or the
// processed-data chart, each through the print dialog.
#include "platform/platform.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

// control 0 prints the panel's visible area.
void PrintItem(int panel, int control, int scaleToPrintArea) {
    // The panel and the charts are wider than tall: the width takes the whole
    // paper and the height follows in proportion, so a scaled print fills the
    // paper's width and keeps its aspect ratio.
    SetPrintAttributeEx(ATTR_PRINT_AREA_WIDTH, VAL_USE_ENTIRE_PAPER);
    SetPrintAttributeEx(ATTR_PRINT_AREA_HEIGHT, VAL_INTEGRAL_SCALE);
    SetWaitCursor(1);
    // A cancelled dialog or a printer error is the print dialog's business:
    // nothing to report here, but the cursor must come back either way.
    if (control == 0)
        PrintPanel(panel, "", scaleToPrintArea, VAL_VISIBLE_AREA, 1);
    else
        PrintCtrl(panel, control, "", scaleToPrintArea, 1);
    SetWaitCursor(0);
}

}  // namespace

void PrintAllMenu(int, int, void*, int panel) { PrintItem(panel, 0, 1); }

// The raw chart prints at its own size.
void PrintRawChartMenu(int, int, void*, int panel) { PrintItem(panel, PANEL_CHARTRAWDATA, 0); }

void PrintProcessMenu(int, int, void*, int panel) {
    PrintItem(panel, PANEL_CHARTPROCESSEDDATA, 1);
}
