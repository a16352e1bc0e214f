// Writing commands to the instrument.
#include "link/protocol.h"

#include <cstdio>
#include <cstring>

#include "link/connection_state.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "platform/platform.h"

namespace {

// Writes to the open port and returns ComWrt's result, or -1 without writing while comPort is 0.
int WriteText(const char* text) {
    if (comPort == 0) return -1;
    return ComWrt(comPort, text, static_cast<int>(std::strlen(text)));
}

// Truncates to 22 characters plus terminator, so a longer command is sent cut short; a null
// command leaves lastCommand empty.
void FormatLastCommand(const char* command) {
    std::snprintf(LinkStateToChange().lastCommand, kLastCommandSize, "%s",
                  command != nullptr ? command : "");
}

}  // namespace

void HoldWireForTransfer(int held) {
    connection.wireHeldForTransfer = held ? 1 : 0;
    ShowLinkReason();  // the line beside the status tells of the transfer
}

int WireHeldForTransfer() { return connection.wireHeldForTransfer; }

// While the transfer holds the wire this returns before anything changes, so awaitingReply keeps
// the transfer's value.
void SendTracked(const char* command) {
    if (connection.wireHeldForTransfer) return;
    SendThroughLastCommand(command);
    // Also when no port is open: the supervisor retries later.
    LinkStateToChange().awaitingReply = 1;
}

void ReplyAnswered() { LinkStateToChange().awaitingReply = 0; }

void SendThroughLastCommand(const char* command) {
    if (connection.wireHeldForTransfer) return;
    FormatLastCommand(command);
    WriteText(lastCommand);
}

void SendStraight(const char* command) {
    if (connection.wireHeldForTransfer || command == nullptr) return;
    WriteText(command);
}

void WriteLastCommand() {
    if (connection.wireHeldForTransfer) return;
    WriteText(lastCommand);
}

// Unlike the other senders it ignores the held wire, so the upload's own commands still reach the
// instrument; the caller sees the write's failure.
int SendTransferCommand(const char* command) {
    FormatLastCommand(command);
    return WriteText(lastCommand);
}
