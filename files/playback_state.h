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

extern char playbackPathName[kPlaybackPathSize];
extern long playbackFileSize;     // bytes, taken at opening (a file may pass 2 GiB)
extern long playbackPosition;     // bytes read so far (512 per read); drives the progress
extern char playbackBuffer[kPlaybackBlock];
extern int playbackBufferLength;  // bytes of the last read; 0 at the end of the file
extern int playbackBufferIndex;   // next byte of playbackBuffer to take
extern int playbackEnd;           // the end was reached; nothing plays until a jump back
extern int playbackForward;       // a forward jump waits for the next sample-period line
extern int playbackBack;          // a backward jump waits likewise
extern std::int8_t playbackSpeed; // the speed selector's factor; 1 is real time
extern int playbackTickGoing;     // the running tick has not yet met its sample-period line
// The line being collected. A tick that stops at its share of blocks in the
// middle of a line leaves it here, and the next tick goes on with it.
extern char playbackLine[kPlaybackLineSize];
extern int playbackLineIndex;     // characters of playbackLine collected so far

// Reads the next block into playbackBuffer; a read error counts as the end.
void ReadPlaybackBlock();
// Clears both charts and restarts the processing, as every jump and every
// newly opened file does.
void RestartPlaybackCharts();

// Back to the start-up values (tests).
void ResetPlaybackState();
