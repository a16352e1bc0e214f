// Serial devices of the Qt face, reached through QSerialPort.
//
// Bytes are handed to the layer's core as soon as they are read; a device that
// vanishes (unplugged adapter, closed pseudo-terminal) is noticed on its read
// side (a hang-up or a failed read) and reported once, from the event loop, so
// the core never loses a device while it is being used.
#pragma once

#include <QSerialPort>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/model/face_interface.h"

namespace qtface {

class QtSerialDevice : public SerialDevice {
public:
    explicit QtSerialDevice(int portNumber);
    ~QtSerialDevice() override;

    // Opens the device path (115200 8N1 and the like); false with a reason
    // and whether the user lacked the permission to open it.
    bool open(const std::string& device, long baudRate, int parity, int dataBits, int stopBits,
              std::string* error, bool* permissionDenied);
    int write(const char* data, int count) override;

    int portNumber() const { return portNumber_; }
    // Waits up to `ms` for bytes and hands them to the core. Returns false at
    // once when the device is unusable.
    bool waitForBytes(int ms);
    bool usable() const { return usable_; }

private:
    void readAvailable();
    // The far end has hung up (or the descriptor is gone).
    bool hungUp();
    void reportLost();

    int portNumber_;
    std::uint64_t id_;
    bool usable_ = true;
    bool lostReported_ = false;
    QSerialPort port_;
    QTimer hangUpWatch_;
};

// The open devices, in opening order.
const std::vector<QtSerialDevice*>& OpenSerialDevices();
QtSerialDevice* SerialDeviceOfPort(int portNumber);

}  // namespace qtface
