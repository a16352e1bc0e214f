// The rule for a copy of an instrument's file, as the panel's upload and
// kelvara-cli's both keep it: the bytes go to NAME.partial, and the copy takes
// the name NAME only when it is whole. A copy that is not whole never sits
// under the name the user chose, beside complete files; what arrived is kept
// as NAME.partial.
#pragma once

#include <string>

// NAME.partial for NAME.
std::string PartialCopyPath(const std::string& path);
// A whole copy: the instrument said the file ended, and the bytes written
// are the size it reported (only blocks whose check bytes matched are
// written, so every byte was checked).
bool CopyIsWhole(bool endOfFile, long written, long reported);
// Gives the closed, whole copy at PartialCopyPath(path) the name `path`,
// replacing a file of that name. 0, or -1 when it keeps the .partial name.
int KeepWholeCopy(const std::string& path);
