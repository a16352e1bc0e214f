// The simulator's end of a serial line: the master side of a pseudo-terminal
// (whose slave the program opens) or a real serial device.
#pragma once

#include <string>

namespace sim {

class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine() { close(); }
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // A new pseudo-terminal. The simulator keeps a descriptor of the slave
    // side open itself, so the program can close and reopen the same path
    // without the master seeing a hang-up.
    bool openPty(std::string* error);
    // A serial device, raw at 115200 baud, 8N1, no flow control.
    bool openDevice(const std::string& path, std::string* error);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }                     // non-blocking; read and write here
    const std::string& path() const { return path_; }  // what the program opens

private:
    int fd_ = -1;
    int keepSlave_ = -1;
    std::string path_;
};

// Points `link` at `target` (replacing an earlier symbolic link there, never
// a regular file). False (and *error) on failure.
bool PointLink(const std::string& link, const std::string& target, std::string* error);

}  // namespace sim
