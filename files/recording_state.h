// State of the recording of the live stream that only recording.cpp uses
// (recordingOn and recordingFile, which others read, are in files/files_state.h).
#pragma once

constexpr int kRecordingPathSize = 261;  // up to 260 characters and the terminator

struct RecordingState {
    char recordingPathName[kRecordingPathSize] = "";
    // What the panel shows while recording (recording_display.cpp).
    long linesWritten = 0;       // data lines appended
    long long bytesWritten = 0;  // header and lines, as the file holds them
    double startTime = 0.0;      // Timer() when the file was opened
};
extern RecordingState recording;

// The recording display: the red "REC" mark, and the file's name, its lines
// and bytes and the time since it was opened, renewed by the recording timer
// each second and at the start and the end.
void ShowRecordingStarted();
void ShowRecordingFigures();
// The recording has ended: the figures stay and the mark says "Saved", or
// "Failed" when the file could not be written.
void ShowRecordingEnded(bool failed);
