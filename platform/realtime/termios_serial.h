// A serial device of the real-time face: a POSIX terminal (a USB adapter, a
// Bluetooth serial link, a pseudo-terminal) in raw mode through termios.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/model/face_interface.h"

namespace realtime {

class TermiosDevice final : public SerialDevice {
public:
    // Opens `path` raw, non-blocking, with the given line settings; null with
    // *error set to errno when it cannot be opened.
    static std::unique_ptr<TermiosDevice> Open(int portNumber, const std::string& path,
                                               long baudRate, int parity, int dataBits,
                                               int stopBits, int* error);
    ~TermiosDevice() override;
    int write(const char* data, int count) override;

    int fd() const { return fd_; }
    int portNumber() const { return portNumber_; }
    bool lost() const { return lost_; }
    // Hands every byte waiting on the device to the layer's input queue; a
    // hang-up or read error marks the device lost and tells the layer.
    void readAvailable();

private:
    TermiosDevice(int portNumber, int fd) : portNumber_(portNumber), fd_(fd) {}
    void markLost();

    int portNumber_;
    int fd_;
    bool lost_ = false;
};

// The devices open now (the face polls them).
const std::vector<TermiosDevice*>& OpenDevices();
TermiosDevice* DeviceOfPort(int portNumber);

}  // namespace realtime
