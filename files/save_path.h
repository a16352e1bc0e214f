// Choosing the file to save into, as the recording and the upload ask for it.
#pragma once

#include <string>

// The file popup (default pattern "*.CSV", any type, cancel allowed) with
// `popupTitle`; an existing file is replaced only when the user confirms. A
// path longer than pathSize - 1 characters is refused with a message popup
// titled `messageTitle` that ends with `nothingDone`, rather than being cut to
// another file's name. Returns 1 when `path` holds the file to write, 0 when
// nothing is to be saved (`path` is then empty or the declined file).
// `companion`, when given, is a second file the saving writes first (the
// upload's NAME.partial, files/partial_copy.h): one already there is replaced
// only after the same question, which then names it on a line of its own.
int ChooseSaveFile(const char* popupTitle, const char* messageTitle, const char* nothingDone,
                   char* path, int pathSize,
                   std::string (*companion)(const std::string&) = nullptr);
