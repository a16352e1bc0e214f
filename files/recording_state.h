// State of the recording of the live stream that only recording.cpp uses
// (recordingOn and recordingFile are shared: base/state.h).
#pragma once

constexpr int kRecordingPathSize = 261;  // up to 260 characters and the terminator

struct RecordingState {
    char recordingPathName[kRecordingPathSize] = "";
};
extern RecordingState recording;
