#include "cli/wire_trace.h"

#include <cstdio>
#include <map>

#include "cli/cli.h"
#include "platform/platform.h"

namespace cli {
namespace {

// An upload block is some 512 bytes: a trace shows its beginning.
constexpr std::size_t kShownBytes = 96;

std::map<std::string, std::string>& Replies() {
    static std::map<std::string, std::string> replies;
    return replies;
}

void OnWire(int, bool written, const char* bytes, int count) {
    // Only the replies "$.." are kept, and all only with --verbose: an
    // upload's blocks pass here without a copy.
    const bool reply = !written && count > 0 &&
                       (bytes[0] == '$' || (bytes[0] == '\n' && count > 1 && bytes[1] == '$'));
    if (!reply && !Verbose()) return;
    std::string line(bytes, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    while (!written && !line.empty() && line.front() == '\n') line.erase(line.begin());
    if (!written && line.size() >= 3 && line[0] == '$') Replies()[line.substr(0, 3)] = line;
    if (!Verbose()) return;
    std::string shown = Escaped(line.substr(0, kShownBytes));
    if (line.size() > kShownBytes) shown += "... (" + std::to_string(line.size()) + " bytes)";
    std::fprintf(stderr, "kelvara-cli: %s %s\n", written ? ">" : "<", shown.c_str());
}

}  // namespace

void TraceWire() { SetSerialTap(OnWire); }

std::string LatestReply(const std::string& prefix) {
    const auto it = Replies().find(prefix);
    return it == Replies().end() ? std::string() : it->second;
}

}  // namespace cli
