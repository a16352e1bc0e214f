// Opening and closing a stored file for playback, and the playback help.
#include <cstdio>
#include <cstring>

#include "base/control_reading.h"
#include "base/help.h"
#include "charts/chart_state.h"
#include "charts/charts.h"
#include "files/files_callbacks.h"
#include "files/files_state_owner.h"
#include "files/playback_header.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

const char* const kOpenTitle = "OPEN FILE FROM THIS COMPUTER";
constexpr double kFirstInterval = 0.5;

// The file's range code rules the charts only while they plot the file.
void ApplyFileRange(int code) {
    UsePressureRange(code);
    SetChartsYAxisGain(code);
    SetCtrlAttribute(mainPanel, PANEL_CHARTRAWDATA, ATTR_XAXIS_OFFSET, 0.0);
    ClearStripChart(mainPanel, PANEL_CHARTRAWDATA);
    SetCtrlAttribute(mainPanel, PANEL_CHARTPROCESSEDDATA, ATTR_XAXIS_OFFSET, 0.0);
    ClearStripChart(mainPanel, PANEL_CHARTPROCESSEDDATA);
    ForgetPlotValues();  // no point of the old stream or place on the new start
    ResetProcessCharting(0);
    ForgetStreamSampleRate();
}

void ShowPlaybackControls(int menuBar, int open) {
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_CLOSE, ATTR_MENU_DIMMED, open ? 0 : 1);
    SetCtrlAttribute(mainPanel, PANEL_SELECTFILESPEED, ATTR_DIMMED, open ? 0 : 1);
    SetCtrlAttribute(mainPanel, PANEL_FILEFORWARD, ATTR_DIMMED, open ? 0 : 1);
    SetCtrlAttribute(mainPanel, PANEL_FILEBACK, ATTR_DIMMED, open ? 0 : 1);
    SetCtrlAttribute(mainPanel, PANEL_FILEPOSITION, ATTR_DIMMED, open ? 0 : 1);
}

// The playback timer reads the file only while the flag is set, and cannot
// run during the wait, so the handle is closed only after the flag is down.
void ClosePlaybackHandle() {
    FilesStateToChange().playbackFileOpen = 0;
    Delay(0.6);
    CVI_CloseFile(playbackFile);
}

}  // namespace

void CloseFilesAtExit() {
    if (playbackFileOpen) ClosePlaybackHandle();
    if (recordingOn) CVI_CloseFile(recordingFile);  // the flag stays as it was
}

void RestartPlaybackCharts() {
    ClearStripChart(mainPanel, PANEL_CHARTRAWDATA);
    ClearStripChart(mainPanel, PANEL_CHARTPROCESSEDDATA);
    ForgetPlotValues();  // no point of the old stream or place on the new start
    ResetProcessCharting(0);
    ForgetStreamSampleRate();
}

void ReadPlaybackBlock() {
    const int count = CVI_ReadFile(playbackFile, playback.playbackBuffer, kPlaybackBlock);
    playback.playbackBufferLength =
        count > 0 ? count : 0;  // a read error ends playback like the end
    playback.playbackBufferIndex = 0;
}

void Openfile(int menuBar, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    if ((IntControlValue(mainPanel, PANEL_OUTPUTLOCAL) ||
         IntControlValue(mainPanel, PANEL_OUTPUTBLUE) ||
         IntControlValue(mainPanel, PANEL_OUTPUTSHORE)) &&
        linkState >= kLinkConfigurationRead)
        ShowMessage(MSG_PLOT_FILE_SPEED);

    char path[kPlaybackPathSize] = "";
    if (FileSelectPopup("", "*.CSV", "*.*", "Open Data File", VAL_OK_BUTTON, 0, 0, 1, 0, path,
                        kPlaybackPathSize) != VAL_EXISTING_FILE_SELECTED)
        return;
    // A file that cannot be read is refused before anything changes, so a
    // file already playing goes on.
    const int handle = CVI_OpenFile(path, VAL_READ_ONLY, VAL_OPEN_AS_IS, VAL_BINARY);
    if (handle <= 0) {
        char text[400];
        std::snprintf(text, sizeof text, "The file could not be opened:\n%s", path);
        MessagePopup(kOpenTitle, text);
        return;
    }
    std::memcpy(playback.playbackPathName, path, sizeof path);

    if (playbackFileOpen) ClosePlaybackHandle();
    ClearUpLoadDisplay();  // a finished transfer's figures are not this file's
    RestartPlaybackCharts();
    FilesStateToChange().playbackFile = handle;
    SetCtrlVal(mainPanel, PANEL_PLAYBACKPATH, playback.playbackPathName);
    SetCtrlAttribute(mainPanel, PANEL_READFILETIMER, ATTR_ENABLED, 1);
    SetCtrlAttribute(mainPanel, PANEL_READFILETIMER, ATTR_INTERVAL, kFirstInterval);

    ReadPlaybackBlock();
    FilesStateToChange().playbackFileOpen = 1;
    char header[kMaxHeaderLength + 1];
    const int headerLength =
        CollectFileHeader(playback.playbackBuffer, playback.playbackBufferLength, header);
    ResetTextBox(mainPanel, PANEL_HEADERBOX, header);
    int code = 0;
    if (HeaderRangeCode(header, headerLength, &code)) {
        FilePressureRangeRead(code);
        if (plotSource == kPlotFromFile) ApplyFileRange(code);
    }

    const long end = SetFilePtr(playbackFile, 0, SEEK_FROM_END);
    playback.playbackFileSize = end > 0 ? end : 0;
    SetFilePtr(playbackFile, 0, SEEK_FROM_START);
    playback.playbackPosition = 0;
    SetCtrlAttribute(mainPanel, PANEL_PLAYBACKPROGRESS, ATTR_MAX_VALUE,
                     static_cast<int>(playback.playbackFileSize / 1024));
    SetCtrlVal(mainPanel, PANEL_PLAYBACKPROGRESS, 0);
    ShowPlaybackFileSize();
    ForgetPlaybackTime();

    ShowPlaybackControls(menuBar, 1);
    SetCtrlVal(mainPanel, PANEL_DATEDISPLAY, "");
    SetCtrlVal(mainPanel, PANEL_TIMEDISPLAY, "");
    // The first tick reads the file again from its start and skips the header.
    playback.playbackBufferLength = 0;
    playback.playbackBufferIndex = 0;
    playback.playbackLineIndex = 0;
    playback.playbackEnd = 0;
    ShowPlaybackPosition();
    ShowPlaybackEnd();
    RefreshPlotHint();  // the chart names the next step to play the file
}

void ClosePlotFile(int menuBar, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    if (!playbackFileOpen) return;
    ClosePlaybackHandle();
    ResetTextBox(mainPanel, PANEL_HEADERBOX, "");
    SetCtrlVal(mainPanel, PANEL_PLAYBACKPATH, "");
    SetCtrlVal(mainPanel, PANEL_PLAYBACKTOTAL, "");
    SetCtrlVal(mainPanel, PANEL_FILEPOSITION, 0);
    ShowPlaybackEnd();
    ForgetPlaybackTime();
    ShowPlaybackControls(menuBar, 0);
    RefreshPlotHint();
}

void HelpOpenFile2Plot(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    ShowHelp(HELP_OPEN_FILE_MENU);
}

int OpenFileToPlot(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                   int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_OPEN_FILE_CONTROL);
    return 0;
}
