// The figures beside the upload's percentage: what a technician needs to
// trust a long transfer (how much has arrived of how much, how fast, how long
// still, and how often the instrument had to send a block again).
#include <cmath>
#include <cstdio>

#include "base/state.h"
#include "files/upload_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

// "45 s left", "3 min 05 s left"
void FormatTimeLeft(double seconds, char* text, int size) {
    const long s = static_cast<long>(std::ceil(seconds));
    if (s < 60)
        std::snprintf(text, static_cast<size_t>(size), "%ld s left", s);
    else
        std::snprintf(text, static_cast<size_t>(size), "%ld min %02ld s left", s / 60, s % 60);
}

}  // namespace

void ShowUpLoadFigures() {
    const int received = upLoad.upLoadDataBytes;
    const double elapsed = Timer() - upLoad.upLoadStartTime;
    char text[200];
    int n = std::snprintf(text, sizeof text, "%d of %d bytes", received, upLoadFileSize);
    if (received > 0 && elapsed > 0.0) {
        const double rate = received / elapsed;  // bytes per second
        n += std::snprintf(text + n, sizeof text - n, ", %.1f kB/s", rate / 1000.0);
        if (upLoad.upLoadFileOpen && received < upLoadFileSize) {
            char left[40];
            FormatTimeLeft((upLoadFileSize - received) / rate, left, sizeof left);
            n += std::snprintf(text + n, sizeof text - n, ", %s", left);
        }
    }
    std::snprintf(text + n, sizeof text - n, ", %d re-sent", upLoad.upLoadResends);
    SetCtrlVal(mainPanel, PANEL_UPLOADFIGURES, text);
}

void ClearUpLoadDisplay() {
    if (upLoad.upLoadFileOpen) return;  // a transfer runs: its figures are not stale
    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, "");
    SetCtrlVal(mainPanel, PANEL_UPLOADFIGURES, "");
}
