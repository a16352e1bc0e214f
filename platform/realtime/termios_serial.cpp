/*
 * Opens POSIX terminals in raw, non-blocking mode, keeps a registry of the open devices for the
 * real-time face to poll, writes with a bounded wait, and hands whatever bytes are waiting to the
 * layer. Open adds a device to the registry and the destructor removes it. A hang-up or an I/O
 * error is reported to the layer once, through markLost; after that both write and readAvailable
 * do nothing.
 */
#include "platform/realtime/termios_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/core_internal.h"

namespace realtime {
namespace {

// Allocated and never freed, so the registry still exists when a device's destructor runs during
// static destruction.
std::vector<TermiosDevice*>& Devices() {
    static auto* devices = new std::vector<TermiosDevice*>;  // outlives the port table
    return *devices;
}

// A rate not listed here, such as 300 or 460800, falls back to B115200, as 115200 itself does.
speed_t Speed(long baudRate) {
    switch (baudRate) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 230400: return B230400;
        default: return B115200;
    }
}

// A write that cannot go out within this long means the device is stuck.
constexpr int kWriteStallMs = 2000;

}  // namespace

const std::vector<TermiosDevice*>& OpenDevices() { return Devices(); }

TermiosDevice* DeviceOfPort(int portNumber) {
    for (TermiosDevice* d : Devices())
        if (d->portNumber() == portNumber) return d;
    return nullptr;
}

std::unique_ptr<TermiosDevice> TermiosDevice::Open(int portNumber, const std::string& path,
                                                   long baudRate, int parity, int dataBits,
                                                   int stopBits, int* error) {
    // O_NONBLOCK keeps reads and writes from stalling the face's loop, O_NOCTTY keeps the terminal
    // from becoming the process's controlling terminal, and O_CLOEXEC keeps it out of child
    // processes.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return nullptr;
    }
    // Raw mode (no echo, no line editing, no character translation) comes first. Then the size,
    // parity, stop-bit and hardware flow-control bits are cleared before the requested ones are
    // set, with CLOCAL ignoring the modem lines and CREAD enabling the receiver.
    cfmakeraw(&t);
    cfsetispeed(&t, Speed(baudRate));
    cfsetospeed(&t, Speed(baudRate));
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    // Data bits other than 5, 6 or 7 give 8. Parity 1 is odd, parity 2 is even, and any other
    // value means none. Stop bits 2 gives two stop bits, and any other value gives one.
    t.c_cflag |= dataBits == 5 ? CS5 : dataBits == 6 ? CS6 : dataBits == 7 ? CS7 : CS8;
    if (parity == 1) t.c_cflag |= PARENB | PARODD;
    if (parity == 2) t.c_cflag |= PARENB;
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    // Software flow control is turned off, so the XON and XOFF byte values pass through as data.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tcsetattr(fd, TCSANOW, &t);  // a pseudo-terminal ignores the speed; that is fine
    auto device = std::unique_ptr<TermiosDevice>(new TermiosDevice(portNumber, fd));
    // Registered before returning, so the face's next poll pass already watches it.
    Devices().push_back(device.get());
    return device;
}

// Removes itself from the registry before closing, so the face never polls a closed descriptor.
TermiosDevice::~TermiosDevice() {
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    if (fd_ >= 0) ::close(fd_);
}

// Returns the number of bytes written: -1 when the device is already lost or a write fails, and 0
// for a count of 0 or less. It can return fewer than count when the queue stays full.
int TermiosDevice::write(const char* data, int count) {
    if (lost_) return -1;
    if (count <= 0) return 0;
    int done = 0;
    const auto start = std::chrono::steady_clock::now();
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            markLost();
            return -1;
        }
        // The output queue is full: wait for room, but not for ever.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
        // The 2000 ms are measured from the start of the call and cover the whole write, not each
        // chunk. A write that has sent 100 of 300 bytes when time runs out returns 100.
        if (waited >= kWriteStallMs) break;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(kWriteStallMs - waited));
    }
    return done;
}

// Reads in 4096-byte chunks until the device reports EAGAIN, handing each chunk to the layer as
// soon as it is read.
void TermiosDevice::readAvailable() {
    if (lost_) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            core::SerialBytesArrived(portNumber_, buffer, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        markLost();  // 0: hung up; EIO: the far end of a pseudo-terminal has gone
        return;
    }
}

// The lost_ check makes the layer hear of a loss only once, however many reads or writes fail
// afterwards.
void TermiosDevice::markLost() {
    if (lost_) return;
    lost_ = true;
    core::SerialDeviceLost(portNumber_);
}

}  // namespace realtime
