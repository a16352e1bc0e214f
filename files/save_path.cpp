// Choosing the file to save into: the file popup, the question before a file
// is replaced, and a path the program cannot hold refused with a reason.
#include "files/save_path.h"

#include <cstdio>
#include <cstring>

#include "base/help.h"
#include "platform/platform.h"

namespace {

// Room for any path the file popup can return, so that one too long for the
// caller is seen and explained rather than looking like a cancel.
constexpr int kLongestOfferedPath = 4096;

}  // namespace

int ChooseSaveFile(const char* popupTitle, const char* messageTitle, const char* nothingDone,
                   char* path, int pathSize, std::string (*companion)(const std::string&)) {
    char chosen[kLongestOfferedPath + 1];
    // A save dialog (its button says "Save"): a new name may be typed, and
    // an existing file is only replaced once the user confirms below.
    const int result = FileSelectPopup("", "*.CSV", "*.*", popupTitle, VAL_SAVE_BUTTON, 0, 0, 1, 0,
                                       chosen, sizeof chosen);
    path[0] = '\0';
    if (result != VAL_NEW_FILE_SELECTED && result != VAL_EXISTING_FILE_SELECTED) return 0;
    const int length = static_cast<int>(std::strlen(chosen));
    if (length >= pathSize) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "The path of the chosen file is too long: it has %d characters, "
                      "and at most %d can be used.\n"
                      "Choose a file with a shorter path.\n\n%s",
                      length, pathSize - 1, nothingDone);
        MessagePopup(messageTitle, text);
        return 0;
    }
    std::memcpy(path, chosen, static_cast<size_t>(length) + 1);
    const std::string other = companion ? companion(path) : std::string();
    if (!other.empty() && FileExists(other.c_str())) {
        const std::string text = std::string(MessageText(MSG_CONFIRM_SAVE_FILE)) + "\n" + other;
        return ConfirmPopup(MessageTitle(MSG_CONFIRM_SAVE_FILE), text.c_str()) == 1;
    }
    if (result == VAL_EXISTING_FILE_SELECTED) return AskConfirm(MSG_CONFIRM_SAVE_FILE) == 1;
    return 1;
}
