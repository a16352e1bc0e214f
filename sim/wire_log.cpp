/*
 * Keeps the wire log. Received and sent bytes gather into per-direction partial lines kept across
 * calls. Each completed line is written escaped, with its time and tag, and flushed at once. The
 * public calls do nothing until open has succeeded.
 */
#include "sim/wire_log.h"

#include <cerrno>
#include <cstring>

#include "sim/decimal_text.h"

namespace sim {

WireLog::~WireLog() {
    if (file_) std::fclose(file_);
}

bool WireLog::open(const std::string& path, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_ && error) *error = "open " + path + ": " + std::strerror(errno);
    return file_ != nullptr;
}

// A byte 0x0D becomes \x0D. Doubling the backslash keeps a literal "\x" in the data from reading
// as an escape.
std::string WireLog::Escape(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

void WireLog::write(const char* tag, const std::string& line, double t) {
    std::fprintf(file_, "%s %s %s\n", FixedText(t, 6).c_str(), tag, Escape(line).c_str());
    std::fflush(file_);  // readers follow the log while the simulator runs
}

void WireLog::received(const std::string& bytes, double t) {
    if (!file_) return;
    for (char c : bytes) {
        // A CR LF pair yields one line, since the empty line between them is skipped.
        if (c == '\r' || c == '\n') {
            if (!rx_.empty()) write("RX", rx_, t);
            rx_.clear();
        } else {
            rx_ += c;
        }
    }
}

void WireLog::sent(const std::string& bytes, double t) {
    if (!file_) return;
    for (char c : bytes) {
        // Unlike received lines, a sent CR with nothing before it still logs an empty line.
        if (c == '\r') {
            write("TX", tx_, t);
            tx_.clear();
        } else if (c == '!') {
            write("TX", tx_ + c, t);
            tx_.clear();
        } else {
            tx_ += c;
        }
    }
}

void WireLog::note(const std::string& text, double t) {
    if (file_) write("--", text, t);
}

}  // namespace sim
