// Recording the live stream: the save and stop menu items, the file header
// and the append step for every data line from the port.
#include <cstdio>
#include <cstring>

#include "base/control_reading.h"
#include "base/help.h"
#include "charts/data_line.h"
#include "files/datafiles.h"
#include "files/files_callbacks.h"
#include "files/files_state_owner.h"
#include "files/recording_state.h"
#include "files/save_path.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

RecordingState recording;

namespace {

const char* const kSaveTitle = "SAVE OUTPUT DATA TO A FILE";

// The save item is usable while idle, the stop item while recording.
void ShowRecordingMenus(int recording) {
    const int menuBar = GetPanelMenuBar(mainPanel);
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_SAVE, ATTR_MENU_DIMMED, recording ? 1 : 0);
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_STOP, ATTR_MENU_DIMMED, recording ? 0 : 1);
}

// A recording that is not being written must never look like one: the user is
// told, the file is closed and the menus go back to rest.
void AbandonRecording(const char* what) {
    if (recordingOn && recordingFile > 0) CVI_CloseFile(recordingFile);
    FilesStateToChange().recordingOn = 0;
    ShowRecordingMenus(0);
    ShowRecordingEnded(true);
    char text[400];
    std::snprintf(text, sizeof text, "%s\n%s\n\nThe output data is not being recorded.", what,
                  recording.recordingPathName);
    MessagePopup(kSaveTitle, text);
}

// The version, part and serial texts are at most 24 characters each.
void ReadDisplayText(int control, char* text) {
    text[0] = '\0';
    GetCtrlVal(mainPanel, control, text, 25);
}

// Writes the eight header lines, one write each; false when a write failed.
bool WriteHeader() {
    char version[25], part[25], serial[25];
    ReadDisplayText(PANEL_FIRMWAREVERSION, version);
    ReadDisplayText(PANEL_PARTNUMBER, part);
    ReadDisplayText(PANEL_SERIALNUMBER, serial);
    int month = 0, day = 0, year = 0, hours = 0, minutes = 0, seconds = 0;
    GetSystemDate(&month, &day, &year);
    CVI_GetSystemTime(&hours, &minutes, &seconds);
    const int sampleRate = IntControlValue(mainPanel, PANEL_STREAMSAMPLERATE);
    const int burstLength = IntControlValue(mainPanel, PANEL_BURSTLENGTH);
    const int burstInterval = IntControlValue(mainPanel, PANEL_BURSTINTERVAL);
    const int newFile = IntControlValue(mainPanel, PANEL_NEWFILE);

    char lines[8][80];
    std::snprintf(lines[0], sizeof lines[0], " Kelvara Ver,%s,\r\n", version);
    std::snprintf(lines[1], sizeof lines[1], " Part #,%s\r\n", part);
    std::snprintf(lines[2], sizeof lines[2], " Serial #,%s\r\n", serial);
    std::snprintf(lines[3], sizeof lines[3], " Date & Time,%4.4i-%2.2i-%2.2iT%2.2i:%2.2i:%2.2i\r\n",
                  year, month, day, hours, minutes, seconds);
    std::snprintf(lines[4], sizeof lines[4], " Sample rate,%i,Hz\r\n", sampleRate);
    std::snprintf(lines[5], sizeof lines[5], " Burst Length,%i,Min.\r\n", burstLength);
    std::snprintf(lines[6], sizeof lines[6], " Burst Interval,%i,Min.\r\n", burstInterval);
    if (newFile != 0)
        std::snprintf(lines[7], sizeof lines[7], " NewFileLength,%i,Days.\r\n\r\n", newFile);
    else std::snprintf(lines[7], sizeof lines[7], " NewFileLength,Continuous\r\n\r\n");
    for (const auto& line : lines) {
        const int length = static_cast<int>(std::strlen(line));
        if (CVI_WriteFile(recordingFile, line, length) != length) return false;
        recording.bytesWritten += length;
    }
    return true;
}

}  // namespace

void SaveOutputDataToFile(int menuBar, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    if (!ChooseSaveFile("Save Output Data To:", kSaveTitle,
                        "The output data is not being recorded.", recording.recordingPathName,
                        kRecordingPathSize))
        return;

    SetMenuBarAttribute(menuBar, MENUBAR_FILE_SAVE, ATTR_MENU_DIMMED, 1);
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_STOP, ATTR_MENU_DIMMED, 0);
    ShowRecordingStarted();
    FilesStateToChange().recordingFile =
        CVI_OpenFile(recording.recordingPathName, VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_BINARY);
    if (recordingFile <= 0) {
        FilesStateToChange().recordingOn = 0;
        AbandonRecording("The file could not be opened for writing:");
        return;
    }
    FilesStateToChange().recordingOn = 1;
    if (!WriteHeader()) {
        AbandonRecording("The file header could not be written to:");
        return;
    }
    ShowRecordingFigures();  // the header's bytes
}

void StopOutputDataToFile(int menuBar, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_SAVE, ATTR_MENU_DIMMED, 0);
    SetMenuBarAttribute(menuBar, MENUBAR_FILE_STOP, ATTR_MENU_DIMMED, 1);
    if (recordingOn) {
        CVI_CloseFile(recordingFile);
        ShowRecordingEnded(false);
    }
    FilesStateToChange().recordingOn = 0;
}

void HelpOnSaveOutput2File(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/,
                           int /*panel*/) {
    ShowHelp(HELP_SAVE_OUTPUT);
}

void AppendRecordedLine(const char* line, int length) {
    if (!recordingOn) return;
    // One write per line, so a line is either in the file whole or reported.
    char record[64];
    if (length < 0) length = 0;
    if (length > static_cast<int>(sizeof record) - 2) length = sizeof record - 2;
    std::memcpy(record, line, length);
    record[length] = '\r';
    record[length + 1] = '\n';
    if (CVI_WriteFile(recordingFile, record, length + 2) != length + 2) {
        AbandonRecording("A data line could not be written to:");
        return;
    }
    recording.linesWritten += 1;
    recording.bytesWritten += length + 2;
}

void RecordDataLine(const DataLine& line) {
    if (line.source == DataLineSource::Port) AppendRecordedLine(line.text, line.length);
}
