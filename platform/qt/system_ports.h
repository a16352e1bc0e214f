// The serial ports the system offers, as QSerialPortInfo enumerates them (the
// machine's ports, USB adapters ttyUSB and ttyACM, Bluetooth links rfcomm,
// with the description and serial number the system's device database
// gives): the panel's face and the real-time face of kelvara-cli list the
// same ports.
#pragma once

#include <QSerialPortInfo>
#include <vector>

#include "platform/model/face_interface.h"

namespace qtface {

inline void ListSystemPorts(std::vector<SerialPortEntry>* systemPorts) {
    systemPorts->clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry e;  // the core numbers and labels it (serial_port_list.cpp)
        e.device = info.systemLocation().toStdString();
        e.description = info.description().trimmed().toStdString();
        e.serialNumber = info.serialNumber().trimmed().toStdString();
        systemPorts->push_back(std::move(e));
    }
}

}  // namespace qtface
