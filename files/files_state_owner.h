// Write access to the files' state (files/files_state.h): included by files/'
// own files and by the tests' set-up, by nothing else.
#pragma once

#include "files/files_state.h"

struct FilesStateOwner {
    static FilesVariables& Change() { return FilesStore::variables; }
};

inline FilesVariables& FilesStateToChange() { return FilesStateOwner::Change(); }
