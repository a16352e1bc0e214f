// What the panel shows of a recording: the red "REC" mark while it runs, and
// the file's name, the lines and bytes written and the time since it was
// opened (on the layer's clock), so the technician sees the stream going in.
// Once it ends the figures stay, and the mark says how it ended.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/files_callbacks.h"
#include "files/files_state.h"
#include "files/recording_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void ShowFigures() {
    const double seconds = Timer() - recording.startTime;
    const long elapsed = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[400];
    std::snprintf(text, sizeof text, "%s: %ld lines, %lld bytes, %02ld:%02ld:%02ld",
                  BaseName(recording.recordingPathName), recording.linesWritten,
                  recording.bytesWritten, elapsed / 3600, (elapsed / 60) % 60, elapsed % 60);
    SetCtrlVal(mainPanel, PANEL_RECORDINGINFO, text);
}

// The mark beside the figures says whether they are still counting: a red
// "REC" while recording, "Saved" once stopped, a red "Failed" when the file
// could not be written.
void ShowMark(const char* text, int color) {
    SetCtrlVal(mainPanel, PANEL_RECORDMARK, text);
    SetCtrlAttribute(mainPanel, PANEL_RECORDMARK, ATTR_TEXT_COLOR, color);
    SetCtrlAttribute(mainPanel, PANEL_RECORDMARK, ATTR_VISIBLE, 1);
}

}  // namespace

void ShowRecordingStarted() {
    recording.linesWritten = 0;
    recording.bytesWritten = 0;
    recording.startTime = Timer();
    ShowMark("REC", VAL_RED);
    SetCtrlAttribute(mainPanel, PANEL_RECORDINGTIMER, ATTR_ENABLED, 1);
    ShowFigures();
}

void ShowRecordingFigures() {
    if (recordingOn) ShowFigures();
}

void ShowRecordingEnded(bool failed) {
    SetCtrlAttribute(mainPanel, PANEL_RECORDINGTIMER, ATTR_ENABLED, 0);
    ShowMark(failed ? "Failed" : "Saved", failed ? VAL_RED : VAL_BLACK);
    ShowFigures();
}

int RecordingTimer(int /*panel*/, int /*control*/, int /*event*/, void* /*callbackData*/,
                   int /*eventData1*/, int /*eventData2*/) {
    ShowRecordingFigures();
    return 0;
}
