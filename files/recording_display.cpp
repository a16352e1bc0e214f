// What the panel shows of a recording: the red "REC" mark while it runs, and
// the file's name, the lines and bytes written and the time since it was
// opened (on the layer's clock), so the technician sees the stream going in.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/state.h"
#include "files/recording_state.h"
#include "platform/platform.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void ShowFigures(const char* prefix) {
    const double seconds = Timer() - recording.startTime;
    const long elapsed = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[400];
    std::snprintf(text, sizeof text, "%s%s: %ld lines, %lld bytes, %02ld:%02ld:%02ld", prefix,
                  BaseName(recording.recordingPathName), recording.linesWritten,
                  recording.bytesWritten, elapsed / 3600, (elapsed / 60) % 60, elapsed % 60);
    SetCtrlVal(mainPanel, PANEL_RECORDINGINFO, text);
}

void ShowMark(int on) {
    SetCtrlAttribute(mainPanel, PANEL_RECORDMARK, ATTR_VISIBLE, on);
    SetCtrlAttribute(mainPanel, PANEL_RECORDINGTIMER, ATTR_ENABLED, on);
}

}  // namespace

void ShowRecordingStarted() {
    recording.linesWritten = 0;
    recording.bytesWritten = 0;
    recording.startTime = Timer();
    ShowMark(1);
    ShowFigures("");
}

void ShowRecordingFigures() {
    if (recordingOn) ShowFigures("");
}

void ShowRecordingEnded(bool failed) {
    ShowMark(0);
    ShowFigures(failed ? "Not recording, could not write " : "Recorded ");
}

int RecordingTimer(int /*panel*/, int /*control*/, int /*event*/, void* /*callbackData*/,
                   int /*eventData1*/, int /*eventData2*/) {
    ShowRecordingFigures();
    return 0;
}
