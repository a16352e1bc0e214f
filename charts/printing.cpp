// Printing what the user sees: the whole main panel, the raw-data chart or the
// processed-data chart, each through the print dialog, under a header line
// that says what the paper shows.
#include <cstdio>
#include <cstring>

#include "charts/chart_callbacks.h"
#include "charts/chart_state.h"
#include "charts/plot_sources.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// The titles of what is printed, as the panel's frames name them.
const char* ItemTitle(int control) {
    switch (control) {
        case PANEL_CHARTRAWDATA: return "Raw data";
        case PANEL_CHARTPROCESSEDDATA: return "Processed data";
        default: return "Main panel";
    }
}

void ReadText(int control, char* text, int size) {
    text[0] = '\0';
    GetCtrlVal(mainPanel, control, text, size);
}

// "Kelvara  2026-03-05 07:04:09  Serial # 12345  Part # KEL-100  Raw data": a
// printout found in a folder weeks later says when it was made, of which
// instrument (or which played file) and which chart it shows.
void SetHeader(int control) {
    int month = 0, day = 0, year = 0, hours = 0, minutes = 0, seconds = 0;
    GetSystemDate(&month, &day, &year);
    CVI_GetSystemTime(&hours, &minutes, &seconds);
    char source[320];
    if (plotSource == kPlotFromFile && PlaybackFileOpen()) {
        char path[261];
        ReadText(PANEL_PLAYBACKPATH, path, sizeof path);
        const char* name = path;
        for (const char* c = path; *c; ++c)
            if (*c == '/' || *c == '\\') name = c + 1;
        std::snprintf(source, sizeof source, "File %s", name);
    } else {
        char serial[25], part[25];
        ReadText(PANEL_SERIALNUMBER, serial, sizeof serial);
        ReadText(PANEL_PARTNUMBER, part, sizeof part);
        std::snprintf(source, sizeof source, "Serial # %s  Part # %s", serial[0] ? serial : "-",
                      part[0] ? part : "-");
    }
    char header[400];
    std::snprintf(header, sizeof header, "Kelvara  %04d-%02d-%02d %02d:%02d:%02d  %s  %s", year,
                  month, day, hours, minutes, seconds, source, ItemTitle(control));
    SetPrintHeader(header);
}

// control 0 prints the panel's visible area.
void PrintItem(int panel, int control, int scaleToPrintArea) {
    // The panel and the charts are wider than tall: the width takes the whole
    // paper and the height follows in proportion, so a scaled print fills the
    // paper's width and keeps its aspect ratio.
    SetPrintAttributeEx(ATTR_PRINT_AREA_WIDTH, VAL_USE_ENTIRE_PAPER);
    SetPrintAttributeEx(ATTR_PRINT_AREA_HEIGHT, VAL_INTEGRAL_SCALE);
    SetHeader(control);
    SetWaitCursor(1);
    // A cancelled dialog or a printer error is the print dialog's business:
    // nothing to report here, but the cursor must come back either way.
    if (control == 0) PrintPanel(panel, "", scaleToPrintArea, VAL_VISIBLE_AREA, 1);
    else PrintCtrl(panel, control, "", scaleToPrintArea, 1);
    SetWaitCursor(0);
}

}  // namespace

void PrintAllMenu(int, int, void*, int panel) { PrintItem(panel, 0, 1); }

// Both charts are scaled to the page's width: at its own size the raw chart
// took half of a page and left the rest empty.
void PrintRawChartMenu(int, int, void*, int panel) { PrintItem(panel, PANEL_CHARTRAWDATA, 1); }

void PrintProcessMenu(int, int, void*, int panel) { PrintItem(panel, PANEL_CHARTPROCESSEDDATA, 1); }
