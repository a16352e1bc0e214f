// The reply table: what the program does with each "$" line the instrument
// sends. The link reads the lines; each subsystem contributes the rows for the
// replies it owns (start-up registers them all), so the dispatcher needs to
// know no subsystem above it by name.
#pragma once

// What a reply did to the command the program waits for.
enum ReplyOutcome {
    kReplyAnswered,        // the command is answered: awaitingReply is cleared
    kReplyLeftPending,     // refused, foreign or still to wait for: awaitingReply stays
    kReplyUploadTookOver,  // the upload reader has the port: the dispatcher returns at once
};

// A row's reaction to one whole line (NUL-terminated, without its CR).
using ReplyHandler = ReplyOutcome (*)(const char* line);

// Adds the row for lines that begin with prefix ("$RS", "$OI"); a second row
// for the same prefix replaces the first. The prefix must outlive the table.
void AddReplyRow(const char* prefix, ReplyHandler handler);
// Empties the table (before start-up registers the rows again).
void ClearReplyTable();
// The row's reaction to line, or kReplyLeftPending when no row matches.
ReplyOutcome ReactToReply(const char* line);

// Whether the reply being handled may wait this many seconds: only the
// answer to the command that waits for one may, and the call holds the panel
// for about a second at most. Noise and replies nobody waits for never wait.
bool DispatcherMayWait(double seconds);

// A value the instrument reports fits a control when it is finite and within
// the control's minimum and maximum (limits with minimum >= maximum mean no
// range). A reply that does not fit is refused: the control keeps its value.
bool FitsControl(int panel, int control, double value);
