// The files' state that the floors above read: the played-back file, the
// recording and the size of the file being uploaded. Only files/ writes it
// (files/files_state_owner.h). The charts below files/ are told whether a
// file is played back through charts/plot_sources.h.
#pragma once

#include "base/owned_state.h"

struct FilesVariables {
    int playbackFileOpen = 0;
    int playbackFile = 0;
    double playbackSampleRate = 2.0;
    int recordingOn = 0;
    int recordingFile = 0;
    int upLoadFileSize = 0;
    int upLoadSizePerCent = 0;
};
struct FilesStateOwner;  // files/files_state_owner.h
using FilesStore = OwnedState<FilesVariables, FilesStateOwner>;

inline const int& playbackFileOpen = FilesStore::Read().playbackFileOpen;
inline const int& playbackFile = FilesStore::Read().playbackFile;
inline const double& playbackSampleRate = FilesStore::Read().playbackSampleRate;
inline const int& recordingOn = FilesStore::Read().recordingOn;
inline const int& recordingFile = FilesStore::Read().recordingFile;
inline const int& upLoadFileSize = FilesStore::Read().upLoadFileSize;
inline const int& upLoadSizePerCent = FilesStore::Read().upLoadSizePerCent;

// The program ends: a played-back file is closed once the playback timer can
// no longer read it, and a recording's file is closed (recordingOn stays as it
// was).
void CloseFilesAtExit();
// Every variable above back to its initial value (the tests' reset).
void ResetFilesVariables();
