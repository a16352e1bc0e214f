#include "files/playback_header.h"

#include <cstring>

#include "link/protocol.h"

namespace {

constexpr int kMinHeaderForRange = 150;
constexpr int kRangeOffset = 23;  // " Part #," (8) + 14 characters, after the LF

}  // namespace

int CollectFileHeader(const char* bytes, int count, char* header) {
    auto byteAt = [&](int i) { return i < count ? bytes[i] : '\0'; };
    int in = 0, copied = 0;
    bool lastWasLineEnd = false;
    while (copied < kMaxHeaderLength) {
        if (byteAt(in) == '\r') ++in;  // one CR per step
        const char c = byteAt(in);
        const bool lineEnd = c == '\n' || c == '\0';
        if (lastWasLineEnd && lineEnd) {  // the empty line ends the header
            header[copied] = '\0';
            return copied;
        }
        header[copied++] = c;
        lastWasLineEnd = lineEnd;
        ++in;
    }
    header[copied] = '\0';
    return 0;
}

bool HeaderRangeCode(const char* header, int length, int* code) {
    if (length < kMinHeaderForRange) return false;
    // A NUL ends a line as well as the text, so strlen finds either end.
    const char* lf = static_cast<const char*>(std::memchr(header, '\n', std::strlen(header)));
    const int lineEnd = lf ? static_cast<int>(lf - header) : static_cast<int>(std::strlen(header));
    *code = LineIntAt(header, lineEnd + kRangeOffset);
    return true;
}
