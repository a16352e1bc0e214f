/*
 * Puts every files variable back to its default through FilesStateToChange.
 */
#include "files/files_state_owner.h"

void ResetFilesVariables() { FilesStateToChange() = FilesVariables{}; }
