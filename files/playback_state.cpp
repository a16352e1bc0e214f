#include "files/playback_state.h"

char playbackPathName[kPlaybackPathSize] = "";
long playbackFileSize = 0;
long playbackPosition = 0;
char playbackBuffer[kPlaybackBlock] = {};
int playbackBufferLength = 0;
int playbackBufferIndex = 0;
int playbackEnd = 1;
int playbackForward = 0;
int playbackBack = 0;
std::int8_t playbackSpeed = 1;
int playbackTickGoing = 0;
char playbackLine[kPlaybackLineSize] = {};
int playbackLineIndex = 0;

void ResetPlaybackState() {
    playbackPathName[0] = '\0';
    playbackFileSize = playbackPosition = 0;
    playbackBufferLength = playbackBufferIndex = 0;
    playbackEnd = 1;
    playbackForward = playbackBack = 0;
    playbackSpeed = 1;
    playbackTickGoing = 0;
    playbackLineIndex = 0;
}
