// The reply table and the checks every row shares.
#include <cmath>
#include <cstring>
#include <vector>

#include "link/replies.h"
#include "platform/platform.h"

namespace {

struct ReplyRow {
    const char* prefix;
    ReplyHandler handler;
};

// Wiring, not state: start-up fills it, and it holds the same rows for the
// whole run.
struct ReplyWiring {
    std::vector<ReplyRow> rows;
};

ReplyWiring& Wiring() {
    static ReplyWiring wiring;
    return wiring;
}

}  // namespace

void AddReplyRow(const char* prefix, ReplyHandler handler) {
    for (ReplyRow& row : Wiring().rows) {
        if (std::strcmp(row.prefix, prefix) == 0) {
            row.handler = handler;
            return;
        }
    }
    Wiring().rows.push_back({prefix, handler});
}

void ClearReplyTable() { Wiring().rows.clear(); }

ReplyOutcome ReactToReply(const char* line) {
    for (const ReplyRow& row : Wiring().rows)
        if (std::strncmp(line, row.prefix, std::strlen(row.prefix)) == 0) return row.handler(line);
    return kReplyLeftPending;
}

bool FitsControl(int panel, int control, double value) {
    if (!std::isfinite(value)) return false;
    double minimum = 0.0, maximum = 0.0;
    GetCtrlAttribute(panel, control, ATTR_MIN_VALUE, &minimum);
    GetCtrlAttribute(panel, control, ATTR_MAX_VALUE, &maximum);
    // Limits with minimum >= maximum mean no range.
    return !(minimum < maximum) || (value >= minimum && value <= maximum);
}
