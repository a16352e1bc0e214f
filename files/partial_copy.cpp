/*
 * Derives the .partial name, judges a copy whole, and renames a whole copy.
 */
#include "files/partial_copy.h"

#include "platform/platform.h"

std::string PartialCopyPath(const std::string& path) { return path + ".partial"; }

bool CopyIsWhole(bool endOfFile, long written, long reported) {
    // A copy that ended but fell short stays partial.
    return endOfFile && written == reported;
}

int KeepWholeCopy(const std::string& path) {
    return RenameFile(PartialCopyPath(path).c_str(), path.c_str());
}
