// Serial ports: numbers bound to devices, input queues, the event-character
// callback and the blocking reads.
//
// The input queue of a port holds at most kInputQueueBound bytes (or the
// queue size given at open, if larger): a far end that floods the line
// without ever sending the event character must not take the memory, nor
// hand the callback more than a bounded amount of reading when the character
// comes at last. Past the bound the oldest bytes are dropped and counted
// (GetInQDropped). The bound is far above what the program leaves unread in
// normal work: at 115200 baud it is some 90 seconds of line, and the longest
// the program keeps the line waiting is about a second. When received bytes
// hold the installed event character, one serial event is queued for the
// port (at most one waits at a time); the callback runs from ProcessDue, one
// callback at a time, and reads the queue itself.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core_internal.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kInputQueueBound = 1 << 20;

struct Port {
    std::unique_ptr<SerialDevice> device;  // null while closed
    bool open = false;
    bool lost = false;  // the device vanished while open
    std::string input;  // received bytes; input[head..] wait to be read
    std::size_t head = 0;
    double timeout = 1.0;
    ComCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
    int eventMask = 0;
    int eventCharacter = -1;
    int pendingEvents = 0;  // LWRS_ bits of the one serial event queued for the port
    bool lostTold = false;  // the callback has been (or is about to be) told of the loss
    long arrivals = 0;
    long long consumed = 0;  // bytes taken from the queue by reads and flushes
    std::size_t bound = kInputQueueBound;
    long long dropped = 0;  // bytes dropped since the port was opened

    std::size_t waiting() const { return input.size() - head; }
    void compact() {
        if (head == input.size()) {
            input.clear();
            head = 0;
        } else if (head > 65536 && head * 2 > input.size()) {
            input.erase(0, head);
            head = 0;
        }
    }
};

std::map<int, Port> ports;

Port* OpenPort(int number) {
    auto it = ports.find(number);
    return it != ports.end() && it->second.open ? &it->second : nullptr;
}

// Queues the port's serial event with `bit`; one event waits at a time and
// carries every bit queued before it runs.
void QueueEvent(int portNumber, Port& port, int bit) {
    if (port.pendingEvents == 0) core::PostSerialEvent(portNumber);
    port.pendingEvents |= bit;
}

bool HoldsEventCharacter(const Port& port) {
    return port.eventCharacter >= 0 && port.waiting() > 0 &&
           std::memchr(port.input.data() + port.head, port.eventCharacter, port.waiting());
}

// A device that vanished is told to a callback that asks for it, once.
void TellLoss(int portNumber, Port& port) {
    if (!port.lost || port.lostTold || !port.callback || !(port.eventMask & LWRS_LOST)) return;
    port.lostTold = true;
    QueueEvent(portNumber, port, LWRS_LOST);
}

void MarkLost(int portNumber, Port& port) {
    port.lost = true;
    TellLoss(portNumber, port);
}

}  // namespace

namespace core {

void SerialBytesArrived(int portNumber, const char* data, int count) {
    Port* port = OpenPort(portNumber);
    if (!port || !data || count <= 0) return;
    port->compact();
    // Past the bound the oldest bytes go: first those waiting, then the start
    // of what arrives now if it alone is larger than the bound.
    std::size_t n = static_cast<std::size_t>(count);
    const char* newest = data;
    if (n > port->bound) {
        port->dropped += static_cast<long long>(n - port->bound + port->waiting());
        port->input.clear();
        port->head = 0;
        newest += n - port->bound;
        n = port->bound;
    } else if (port->waiting() + n > port->bound) {
        const std::size_t excess = port->waiting() + n - port->bound;
        port->head += excess;
        port->dropped += static_cast<long long>(excess);
        port->compact();
    }
    port->input.append(newest, n);
    ++port->arrivals;
    if (port->callback && (port->eventMask & LWRS_RXFLAG) && port->eventCharacter >= 0 &&
        std::memchr(data, port->eventCharacter, static_cast<std::size_t>(count)))
        QueueEvent(portNumber, *port, LWRS_RXFLAG);
}

void SerialDeviceLost(int portNumber) {
    if (Port* port = OpenPort(portNumber)) MarkLost(portNumber, *port);
}

void RunSerialEvent(int portNumber) {
    Port* port = OpenPort(portNumber);
    if (!port) return;
    const int events = port->pendingEvents & port->eventMask;
    port->pendingEvents = 0;
    if (!port->callback || events == 0) return;
    const ComCallbackPtr callback = port->callback;
    void* data = port->callbackData;
    const long long consumedBefore = port->consumed;
    callback(portNumber, events, data);
    // A reader that stopped with whole lines left is called again after what
    // fell due meanwhile (a click, a tick); one that read nothing is not, or
    // it would be called for ever.
    port = OpenPort(portNumber);
    if (port && port->callback && (port->eventMask & LWRS_RXFLAG) &&
        port->consumed != consumedBefore && HoldsEventCharacter(*port))
        QueueEvent(portNumber, *port, LWRS_RXFLAG);
}

long SerialArrivals(int portNumber) {
    auto it = ports.find(portNumber);
    return it == ports.end() ? 0 : it->second.arrivals;
}

void ResetSerial() {
    ports.clear();
    ResetPortNumbers();
}

}  // namespace core

int OpenComConfig(int portNumber, const char* deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int /*outputQueueSize*/) {
    if (portNumber <= 0) return kComOpenNoSuchPort;
    std::string device = deviceName ? deviceName : "";
    if (device.empty()) device = core::DeviceOfPortNumber(portNumber);
    if (device.empty()) {  // not listed yet: ask the machine
        std::vector<SerialPortEntry> listed;
        ListSerialPorts(&listed);
        device = core::DeviceOfPortNumber(portNumber);
    }
    if (device.empty()) return kComOpenNoSuchPort;
    CloseCom(portNumber);
    Port& port = ports[portNumber];
    SerialOpenFailure failure = SerialOpenFailure::BusyOrGone;
    port.device = core::TheFace().openSerial(portNumber, device, baudRate, parity, dataBits,
                                             stopBits, &failure);
    if (!port.device)
        return failure == SerialOpenFailure::NoPermission ? kComOpenNoPermission
                                                          : kComOpenBusyOrGone;
    port.open = true;
    port.lost = false;
    port.input.clear();
    port.head = 0;
    port.bound = std::max(kInputQueueBound, static_cast<std::size_t>(std::max(inputQueueSize, 0)));
    port.dropped = 0;
    port.pendingEvents = 0;
    port.lostTold = false;
    port.callback = nullptr;
    port.callbackData = nullptr;
    port.eventMask = 0;
    port.eventCharacter = -1;
    return 0;
}

std::string ComPortDevice(int portNumber) { return core::DeviceOfPortNumber(portNumber); }

int CloseCom(int portNumber) {
    Port* port = OpenPort(portNumber);
    if (!port) return 0;  // closing a closed port is harmless
    port->device.reset();
    port->open = false;
    port->lost = false;
    port->input.clear();
    port->head = 0;
    port->callback = nullptr;
    port->pendingEvents = 0;
    port->lostTold = false;
    return 0;
}

namespace {
SerialTap theTap = nullptr;
}  // namespace

void SetSerialTap(SerialTap tap) { theTap = tap; }

int ComWrt(int portNumber, const char* buffer, int count) {
    Port* port = OpenPort(portNumber);
    if (!port || !port->device || port->lost || !buffer) return -1;
    if (count < 0) count = static_cast<int>(std::strlen(buffer));
    if (count == 0) return 0;
    const int written = port->device->write(buffer, count);
    if (written < 0) MarkLost(portNumber, *port);
    if (theTap && written > 0) theTap(portNumber, true, buffer, written);
    return written < 0 ? -1 : written;
}

int GetInQLen(int portNumber) {
    Port* port = OpenPort(portNumber);
    return port ? static_cast<int>(port->waiting()) : -1;
}

long long GetInQDropped(int portNumber) {
    Port* port = OpenPort(portNumber);
    return port ? port->dropped : -1;
}

int FlushInQ(int portNumber) {
    Port* port = OpenPort(portNumber);
    if (!port) return -1;
    port->consumed += static_cast<long long>(port->waiting());
    port->input.clear();
    port->head = 0;
    return 0;
}

int SetComTime(int portNumber, double timeoutSeconds) {
    if (portNumber <= 0 || timeoutSeconds < 0) return -1;
    ports[portNumber].timeout = timeoutSeconds;
    return 0;
}

int ComRdTerm(int portNumber, char* buffer, int maxCount, int terminationByte) {
    Port* port = OpenPort(portNumber);
    if (!port || !buffer || maxCount < 0) return -1;
    const double deadline = core::Now() + port->timeout;
    int stored = 0;
    while (stored < maxCount) {
        port = OpenPort(portNumber);  // a wait may have let the device go
        if (!port) break;
        if (port->waiting() > 0) {
            ++port->consumed;
            const char byte = port->input[port->head++];
            if (static_cast<unsigned char>(byte) == static_cast<unsigned char>(terminationByte))
                break;
            buffer[stored++] = byte;
            continue;
        }
        if (port->lost || core::Now() >= deadline) break;
        core::TheFace().waitForSerial(portNumber, deadline);
    }
    if (Port* p = OpenPort(portNumber)) p->compact();
    if (theTap && stored > 0) theTap(portNumber, false, buffer, stored);
    return stored;
}

int InstallComCallback(int portNumber, int eventMask, int /*notifyCount*/, int eventCharacter,
                       ComCallbackPtr callback, void* callbackData) {
    Port* port = OpenPort(portNumber);
    if (!port) return -1;
    port->callback = callback;
    port->callbackData = callbackData;
    port->eventMask = callback ? eventMask : 0;
    port->eventCharacter = eventCharacter & 0xFF;
    port->lostTold = false;  // a new reader is told of a loss it has not seen
    TellLoss(portNumber, *port);
    return 0;
}

bool ComLineWaiting(int portNumber, int maxCount, int terminationByte) {
    const Port* port = OpenPort(portNumber);
    if (!port || maxCount <= 0) return false;
    const std::size_t waiting = port->waiting();
    if (waiting >= static_cast<std::size_t>(maxCount)) return true;
    return waiting > 0 &&
           std::memchr(port->input.data() + port->head, terminationByte & 0xFF, waiting);
}
