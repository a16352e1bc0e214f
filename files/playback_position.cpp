// Where playback stands in the file: the KiB read (the progress display), the
// file's size beside it, and the file's own date and time at the position
// where its lines carry time tags.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/files_state.h"
#include "files/playback_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// Copies the tag's characters from position 6 up to the line's end.
void CopyTag(const char* line, char* tag, int size) {
    int i = 0;
    if (static_cast<int>(std::strlen(line)) > 6) {
        for (const char* c = line + 6; i < size - 1 && *c && *c != '\r' && *c != '\n'; ++c)
            tag[i++] = *c;
    }
    tag[i] = '\0';
}

void ShowFileTime() {
    char text[32];
    std::snprintf(text, sizeof text, "%s%s%s", playback.fileDate,
                  playback.fileDate[0] && playback.fileTime[0] ? " " : "", playback.fileTime);
    SetCtrlVal(mainPanel, PANEL_PLAYBACKFILETIME, text);
}

// The slider's last step stands for the end of the file: a file of 100 KiB
// has the steps 0 (its start), 1 (64 KiB) and 2 (its end).
int LastSliderStep() {
    return static_cast<int>((playback.playbackFileSize + kPlaybackJump - 1) / kPlaybackJump);
}

}  // namespace

void ShowPlaybackPosition() {
    SetCtrlVal(mainPanel, PANEL_PLAYBACKPROGRESS,
               static_cast<int>(playback.playbackPosition / 1024));
    const int step = playback.playbackEnd
                         ? LastSliderStep()
                         : static_cast<int>(std::min<long>(
                               playback.playbackPosition / kPlaybackJump, LastSliderStep()));
    int shown = -1;
    GetCtrlVal(mainPanel, PANEL_FILEPOSITION, &shown);
    if (shown != step)
        SetCtrlVal(mainPanel, PANEL_FILEPOSITION, step);  // once a step, not once a block
}

void ShowPlaybackFileSize() {
    char text[32];
    std::snprintf(text, sizeof text, "of %ld", playback.playbackFileSize / 1024);
    SetCtrlVal(mainPanel, PANEL_PLAYBACKTOTAL, text);
    SetCtrlAttribute(mainPanel, PANEL_FILEPOSITION, ATTR_MAX_VALUE, LastSliderStep());
}

void ShowPlaybackEnd() {
    SetCtrlVal(mainPanel, PANEL_PLAYBACKEND,
               playbackFileOpen && playback.playbackEnd ? "End of file" : "");
}

void NotePlaybackTimeTag(const char* line, int channel) {
    char tag[11];
    char* shown = channel == 8 ? playback.fileDate : playback.fileTime;
    const int size = channel == 8 ? static_cast<int>(sizeof playback.fileDate)
                                  : static_cast<int>(sizeof playback.fileTime);
    CopyTag(line, tag, size);
    if (std::strcmp(tag, shown) == 0) return;  // written only when it changes
    std::memcpy(shown, tag, static_cast<size_t>(size));
    ShowFileTime();
}

void ForgetPlaybackTime() {
    playback.fileDate[0] = '\0';
    playback.fileTime[0] = '\0';
    ShowFileTime();
}
