// The wire log: every line received and sent, with the time it completed.
//
//   <seconds since start, 6 decimals> RX <line>   a command from the program
//   <seconds since start, 6 decimals> TX <line>   a line the instrument sent
//   <seconds since start, 6 decimals> -- <note>   the simulator's own events
//
// Received lines end at CR or LF (empty ones are not logged); sent lines end
// at CR (not shown) or at '!' (shown: upload blocks and "$E2!"). Bytes other
// than printable ASCII are written \xHH, a backslash as \\.
#pragma once

#include <cstdio>
#include <string>

namespace sim {

class WireLog {
public:
    WireLog() = default;
    ~WireLog();
    WireLog(const WireLog&) = delete;
    WireLog& operator=(const WireLog&) = delete;

    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    void received(const std::string& bytes, double t);
    void sent(const std::string& bytes, double t);
    void note(const std::string& text, double t);

    static std::string Escape(const std::string& bytes);

private:
    void write(const char* tag, const std::string& line, double t);
    std::FILE* file_ = nullptr;
    std::string rx_, tx_;
};

}  // namespace sim
