// Playing a stored file: the playback timer feeds one sample period per tick
// to the consumers of data lines (charts/data_line_consumers.h), at the file's
// own rate times the chosen speed; the forward and back buttons jump 64 KiB
// and re-synchronise on the next sample-period line; the speed selector.
#include <algorithm>
#include <cstring>

#include "base/help.h"
#include "charts/chart_state.h"
#include "charts/charts.h"
#include "charts/data_line_consumers.h"
#include "files/files_callbacks.h"
#include "files/files_state_owner.h"
#include "files/playback_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kMaxLineIndex =
    kPlaybackLineSize - 2;  // a longer line wraps to the start and is lost
constexpr long kJump = kPlaybackJump;
// At most kPlaybackBlocksPerTick blocks are read in one tick. A sample period
// of a real file is a few hundred bytes; a file that holds no line end for
// megabytes (zeros, binary, a damaged card) would otherwise keep the whole
// program frozen inside one tick until its end. The next tick carries on,
// with the line it was collecting. playback.blocksLeftThisTick counts the
// running tick's share down.

// Collects the next line (up to its LF, which it keeps) into `line`; false at
// the end of the file, or when this tick has read its share of the file (the
// part collected so far then waits in playbackLine for the next tick).
bool CollectLine(char* line, int* length) {
    for (;;) {
        if (playback.playbackBufferIndex >= playback.playbackBufferLength) {
            if (playback.blocksLeftThisTick <= 0) return false;
            --playback.blocksLeftThisTick;
            ReadPlaybackBlock();
            playback.playbackPosition += kPlaybackBlock;  // the read that finds the end included
            ShowPlaybackPosition();
        }
        if (playback.playbackBufferLength == 0) {
            playback.playbackEnd = 1;  // a line cut off by the end stays unfinished
            ShowPlaybackPosition();
            ShowPlaybackEnd();
            return false;
        }
        const char c = playback.playbackBuffer[playback.playbackBufferIndex++];
        playback.playbackLine[playback.playbackLineIndex] = c;
        if (c == '\n') {
            *length = playback.playbackLineIndex + 1;
            std::memcpy(line, playback.playbackLine, static_cast<size_t>(*length));
            playback.playbackLineIndex = 0;
            return true;
        }
        if (++playback.playbackLineIndex > kMaxLineIndex) playback.playbackLineIndex = 0;
    }
}

// The start of a sample-period line: "D1" with channel 0 at index + 4.
bool SamplePeriodLineAt(int index) {
    return playback.playbackBuffer[index] == 'D' && playback.playbackBuffer[index + 1] == '1' &&
           playback.playbackBuffer[index + 4] == '0';
}

void Resynchronise() {
    int index = 0;
    while (index < playback.playbackBufferLength && playback.playbackBuffer[index] != '\0') {
        if (index + 4 < playback.playbackBufferLength && SamplePeriodLineAt(index)) break;
        ++index;
    }
    playback.playbackBufferIndex = index;
}

// Moves the file to `target` and re-synchronises on the next sample-period
// line; false when the move fails (the position stays as it was).
bool MoveTo(long target) {
    const long moved = SetFilePtr(playbackFile, target, SEEK_FROM_START);
    if (moved < 0) return false;
    playback.playbackPosition = moved;
    ShowPlaybackPosition();
    ReadPlaybackBlock();
    playback.playbackLineIndex =
        0;  // a line begun before the jump (or cut off by the end) is dropped
    Resynchronise();
    ForgetPlaybackTime();  // the time before the jump is not the time here
    return true;
}

void JumpTo(bool forward) {
    const long p = SetFilePtr(playbackFile, 0, SEEK_FROM_CURRENT);
    if (p < 0) return;
    long target;
    if (forward)
        target = playback.playbackFileSize >= p + kJump ? p + kJump : playback.playbackFileSize;
    else target = p - kJump >= 0 ? p - kJump : 0;
    MoveTo(target);
}

// The tick interval for the file's rate and the chosen speed; a rate or a
// speed of 0 or less gives none, and the previous interval stays. Setting the
// interval re-arms the timer from now, so it is set only when it changes:
// re-arming on every tick would add each tick's own run time to the period
// and play slower than the file's pace.
void SetTickInterval() {
    if (playbackSampleRate <= 0.0 || playback.playbackSpeed <= 0) return;
    const double interval = (1.0 / playbackSampleRate) / playback.playbackSpeed;
    double current = 0.0;
    GetCtrlAttribute(mainPanel, PANEL_READFILETIMER, ATTR_INTERVAL, &current);
    if (current != interval)
        SetCtrlAttribute(mainPanel, PANEL_READFILETIMER, ATTR_INTERVAL, interval);
}

}  // namespace

int ReadFileTimer(int /*panel*/, int /*control*/, int /*event*/, void* /*callbackData*/,
                  int /*eventData1*/, int /*eventData2*/) {
    // Live lines arriving mean the instrument streams; playing faster than
    // real time would then mix two paces on the charts.
    if (dataLineThisTick && playback.playbackSpeed > 1) {
        playback.playbackSpeed = 1;
        SetCtrlAttribute(mainPanel, PANEL_SELECTFILESPEED, ATTR_CTRL_INDEX, 0);
        ForgetDataLineThisTick();
        ShowMessage(MSG_FILT_PLOT_SPEED);
    }
    if (!(plotSource == kPlotFromFile && rawPlotOn && playbackFileOpen)) return 0;

    playback.playbackTickGoing = 1;
    playback.blocksLeftThisTick = kPlaybackBlocksPerTick;
    char line[kPlaybackLineSize];
    while (playback.playbackTickGoing && !playback.playbackEnd) {
        int length = 0;
        if (!CollectLine(line, &length)) {
            if (playback.blocksLeftThisTick <= 0) break;  // carry on at the next tick
            continue;
        }
        if (line[0] != 'D') continue;
        line[length] = '\0';
        // Read once: the tick's pace and its time tags come from the same
        // fields the charts read.
        const DataLine data = ReadDataLine(line, length, DataLineSource::File);
        const int device = data.device;
        const int channel = data.channel;
        if (device == 1 && (channel == 8 || channel == 9)) NotePlaybackTimeTag(line, channel);
        if (device == 1 && channel == 0) {
            playback.playbackTickGoing = 0;  // this line is the tick's last
            FilesStateToChange().playbackSampleRate = LineDoubleAt(line, 6);
            SetTickInterval();
            if (playback.playbackForward) {
                playback.playbackForward = 0;
                JumpTo(true);
            } else if (playback.playbackBack) {
                playback.playbackBack = 0;
                JumpTo(false);
            }
        }
        HandDataLine(data);
    }
    return 0;
}

int FileForward(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                int /*eventData1*/, int /*eventData2*/) {
    if (event != EVENT_COMMIT) return 0;
    playback.playbackForward = 1;
    RestartPlaybackCharts();
    return 0;
}

int FileBack(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
             int /*eventData2*/) {
    if (event != EVENT_COMMIT) return 0;
    RestartPlaybackCharts();
    if (!playback.playbackEnd) {
        playback.playbackBack = 1;
    } else {
        playback.playbackEnd = 0;
        ShowPlaybackEnd();
        JumpTo(false);
    }
    return 0;
}

// The position slider, let go at a step: playback goes on from there at once
// (also while it waits at the end or is paused), from the first sample-period
// line at or after that step's 64 KiB; the last step is the end of the file.
int FilePosition(int panel, int control, int event, void* /*callbackData*/, int /*eventData1*/,
                 int /*eventData2*/) {
    if (event != EVENT_COMMIT || !playbackFileOpen) return 0;
    int step = 0;
    GetCtrlVal(panel, control, &step);
    // The place the user chose last wins over a jump still waiting.
    playback.playbackForward = 0;
    playback.playbackBack = 0;
    RestartPlaybackCharts();
    const long target = std::min(static_cast<long>(step) * kJump, playback.playbackFileSize);
    if (MoveTo(target)) playback.playbackEnd = target >= playback.playbackFileSize ? 1 : 0;
    ShowPlaybackPosition();  // the slider back at the place playback stands on
    ShowPlaybackEnd();
    return 0;
}

int SelectFileSpeed(int panel, int control, int event, void* /*callbackData*/, int /*eventData1*/,
                    int /*eventData2*/) {
    if (event != EVENT_COMMIT) return 0;
    int speed = 1;
    GetCtrlVal(panel, control, &speed);
    playback.playbackSpeed = static_cast<std::int8_t>(speed);
    return 0;
}
