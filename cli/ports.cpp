// ports: the port selector's list as the panel fills it.
#include <cstdio>
#include <vector>

#include "cli/arguments.h"
#include "platform/platform.h"
#include "platform/realtime/realtime.h"
#include "sim/embedded.h"

namespace cli {

int Ports(const Invocation& invocation) {
    if (!invocation.words.empty())
        return UsageError("ports", "unexpected '" + invocation.words.front() + "'");
    realtime::Use();
    // As `kelvara --simulate` does: the simulator's line is listed first.
    if (invocation.simulate) {
        const std::string device = StartEmbeddedSimulator();
        if (device.empty()) {
            Error("the simulated instrument", "it could not be started");
            return kFailed;
        }
        AddSerialDevice(device);
    }
    std::vector<SerialPortEntry> ports;
    const bool listed = ListSerialPorts(&ports);
    if (invocation.simulate) StopEmbeddedSimulator();
    if (!listed) {
        Error("ports", "the system's serial ports could not be listed");
        return kFailed;
    }
    for (const SerialPortEntry& port : ports)
        std::printf("%s\t%s\n", port.device.c_str(), port.label.c_str());
    return kDone;
}

}  // namespace cli
