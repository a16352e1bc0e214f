// The figures beside the upload's percentage: what a technician needs to
// trust a long transfer (how much has arrived of how much, how fast, how long
// still, and how often the instrument had to send a block again).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/files_state.h"
#include "files/upload_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// The line's pace: 115200 baud of 10 bits a byte; every block of 512 data
// bytes carries its two check bytes and terminator, and is answered "of,2".
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
constexpr double kWireBytesPerBlock = 512 + 3 + 6;

// "45 s", "3 min 05 s"
void FormatDuration(double seconds, char* text, int size) {
    const long s = static_cast<long>(std::ceil(seconds));
    if (s < 60) std::snprintf(text, static_cast<size_t>(size), "%ld s", s);
    else std::snprintf(text, static_cast<size_t>(size), "%ld min %02ld s", s / 60, s % 60);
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
            FormatDuration((upLoadFileSize - received) / rate, left, sizeof left);
            n += std::snprintf(text + n, sizeof text - n, ", %s left", left);
        }
    }
    std::snprintf(text + n, sizeof text - n, ", %d re-sent", upLoad.upLoadResends);
    SetCtrlVal(mainPanel, PANEL_UPLOADFIGURES, text);
}

void ShowUpLoadSize() {
    const double blocks = std::ceil(std::max(upLoadFileSize, 0) / 512.0);
    char duration[40];
    FormatDuration(blocks * kWireBytesPerBlock / kLineBytesPerSecond, duration, sizeof duration);
    char text[120];
    std::snprintf(text, sizeof text, "%d bytes, about %s at the line's pace (115200 baud)",
                  upLoadFileSize, duration);
    SetCtrlVal(mainPanel, PANEL_UPLOADFIGURES, text);
}

void ClearUpLoadDisplay() {
    if (upLoad.upLoadFileOpen) return;  // a transfer runs: its figures are not stale
    SetCtrlVal(mainPanel, PANEL_UPLOADPROGRESS, "");
    SetCtrlVal(mainPanel, PANEL_UPLOADFIGURES, "");
}
