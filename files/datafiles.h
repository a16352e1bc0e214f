// Recording, flash-card files and upload, as the dispatcher and the exit paths
// call them.
#pragma once

struct DataLine;

// The files' rows of the reply table (link/replies.h), added by start-up.
void RegisterFileReplies();
// The recording's consumer of data lines (charts/data_line_consumers.h):
// while recording, every line read from the port goes into the file as it
// arrived; a played file's lines are not recorded.
void RecordDataLine(const DataLine& line);

// Appends one data line (without its CR) plus CR LF to the recording file in
// one write, while recording.
void AppendRecordedLine(const char* line, int length);
// The reaction to "$RP" (isNewFileEcho 0) and "$WP" (1) carrying file number n.
void FileNumberReply(int n, int isNewFileEcho);
// The reaction to "$OI": size, per cent, the large-file decision and the start.
// Returns 1 when the upload reader has taken the port over (the dispatcher
// must return at once), 0 otherwise.
int UpLoadSizeReply(const char* line);
int StartUpLoadFile();  // 1 when the transfer started
void ComUpLoadCallback(int portNumber, int eventMask, void* callbackData);
void CloseUpLoadFile(int sendStop);
// The user's abort (the upload button switched off): CloseUpLoadFile(1), and
// when a transfer ran, the progress says "Aborted" and a popup tells how much
// arrived and where it is kept.
void AbortUpLoad();
