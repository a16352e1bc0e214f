// State of the playback of a stored file, shared by opening and closing
// (playback_file.cpp) and the playing itself (playback_tick.cpp).
#pragma once

#include <cstdint>

constexpr int kPlaybackPathSize = 261;  // up to 260 characters and the terminator
constexpr int kPlaybackBlock = 512;
// The line being collected: up to 50 characters, its LF and a terminator.
constexpr int kPlaybackLineSize = 52;
// At most this many blocks are read in one tick (see playback_tick.cpp).
constexpr int kPlaybackBlocksPerTick = 256;  // 128 KiB
// The back and forward buttons' jump, and one step of the position slider.
constexpr long kPlaybackJump = 65536;

struct PlaybackState {
    char playbackPathName[kPlaybackPathSize] = "";
    long playbackFileSize = 0;  // bytes, taken at opening (a file may pass 2 GiB)
    long playbackPosition = 0;  // bytes read so far (512 per read); drives the progress
    char playbackBuffer[kPlaybackBlock] = {};
    int playbackBufferLength = 0;   // bytes of the last read; 0 at the end of the file
    int playbackBufferIndex = 0;    // next byte of playbackBuffer to take
    int playbackEnd = 1;            // the end was reached; nothing plays until a jump back
    int playbackForward = 0;        // a forward jump waits for the next sample-period line
    int playbackBack = 0;           // a backward jump waits likewise
    std::int8_t playbackSpeed = 1;  // the speed selector's factor; 1 is real time
    int playbackTickGoing = 0;      // the running tick has not yet met its sample-period line
    // The line being collected. A tick that stops at its share of blocks in the
    // middle of a line leaves it here, and the next tick goes on with it.
    char playbackLine[kPlaybackLineSize] = {};
    int playbackLineIndex = 0;                        // characters of playbackLine collected so far
    int blocksLeftThisTick = kPlaybackBlocksPerTick;  // the running tick's share of reads
    // The file's own date and time at the position, from its time-tag lines
    // (empty where it has none, and after a jump until the next one).
    char fileDate[11] = "";
    char fileTime[9] = "";
};
extern PlaybackState playback;

// Reads the next block into playbackBuffer; a read error counts as the end.
void ReadPlaybackBlock();
// Clears both charts and restarts the processing, as every jump and every
// newly opened file does.
void RestartPlaybackCharts();
// Where playback stands (playback_position.cpp): the KiB read in the progress
// display; the file's size in KiB beside it (shown at opening); the file's
// date and time at the position, from its date (channel 8) and time
// (channel 9) lines of device 1, forgotten at a jump until the next tag.
// The position slider goes with the progress display: one step for each 64
// KiB of the file (the buttons' jump), its last step the end of the file.
void ShowPlaybackPosition();
void ShowPlaybackFileSize();  // also the slider's steps
// "End of file" beside the slider while the end has been reached.
void ShowPlaybackEnd();
void NotePlaybackTimeTag(const char* line, int channel);
void ForgetPlaybackTime();
