// The callbacks of files/'s controls and menu items: playback, recording,
// the flash card's files and upload.
#pragma once

#include "ui/callback_declarations.h"

// X(name)
// A table, laid out by hand:
// clang-format off
#define FILES_CONTROL_CALLBACKS(X)                                                \
    X(ReadActiveFile) X(StartNewFile) X(UpLoadFile) X(UpLoadTimer)                \
    X(ReadFileTimer) X(SelectFileSpeed) X(FileForward) X(FileBack)                \
    X(OpenFileToPlot) X(RecordingTimer) X(FilePosition)
#define FILES_MENU_CALLBACKS(X)                                                   \
    X(Openfile) X(ClosePlotFile) X(HelpOpenFile2Plot)                             \
    X(SaveOutputDataToFile) X(StopOutputDataToFile) X(HelpOnSaveOutput2File)
// clang-format on

FILES_CONTROL_CALLBACKS(KELVARA_CTRL_CALLBACK)
FILES_MENU_CALLBACKS(KELVARA_MENU_CALLBACK)
