// The serial ports the system offers, as QSerialPortInfo enumerates them: the
// panel's face and the real-time face of kelvara-cli list the same ports.
#pragma once

#include <QSerialPortInfo>
#include <vector>

#include "platform/model/face_interface.h"

namespace qtface {

inline void ListSystemPorts(std::vector<SerialPortEntry>* systemPorts) {
    systemPorts->clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry e;  // the core numbers and labels it ("ttyUSB0 (COM3)")
        e.device = info.systemLocation().toStdString();
        systemPorts->push_back(std::move(e));
    }
}

}  // namespace qtface
