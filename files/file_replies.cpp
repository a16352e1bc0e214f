// The files' rows of the reply table: the active file number ("$RP", and the
// echo "$WP" of a new file), the size of a file to upload ("$OI", which hands
// the port to the upload reader).
#include "files/datafiles.h"
#include "files/files_state.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// A number the file-number field cannot hold is refused and the field stays
// dimmed; the read counts as answered all the same.
ReplyOutcome FileNumber(const char* line, int isNewFileEcho) {
    const int n = LineIntAt(line, 4);
    if (FitsControl(mainPanel, PANEL_ACTIVEFILENUMBER, n)) FileNumberReply(n, isNewFileEcho);
    return kReplyAnswered;
}

}  // namespace

void RegisterFileReplies() {
    AddReplyRow("$RP", [](const char* l) { return FileNumber(l, 0); });
    AddReplyRow("$WP", [](const char* l) { return FileNumber(l, 1); });
    AddReplyRow("$OI", [](const char* l) {
        return UpLoadSizeReply(l) ? kReplyUploadTookOver : kReplyLeftPending;
    });
}
