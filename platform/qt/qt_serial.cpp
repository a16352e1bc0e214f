#include "platform/qt/qt_serial.h"

#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/qt/qt_face_internal.h"

namespace qtface {

namespace {

// The two registries below are never destroyed: a device still open when the
// program ends is destroyed by the exit handler of the layer's port table,
// which runs after these function-local statics would have been destroyed
// (they are built later, at the first open), and its destructor erases itself
// from them.
std::vector<QtSerialDevice*>& Devices() {
    static auto* devices = new std::vector<QtSerialDevice*>;
    return *devices;
}

// Ids of the devices alive now: a deferred report checks its device is still
// there before it speaks (ports are reopened under the same number).
std::set<std::uint64_t>& AliveIds() {
    static auto* ids = new std::set<std::uint64_t>;
    return *ids;
}

std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

QSerialPort::Parity ToParity(int parity) {
    switch (parity) {
        case 1: return QSerialPort::OddParity;
        case 2: return QSerialPort::EvenParity;
        case 3: return QSerialPort::MarkParity;
        case 4: return QSerialPort::SpaceParity;
        default: return QSerialPort::NoParity;
    }
}

}  // namespace

const std::vector<QtSerialDevice*>& OpenSerialDevices() { return Devices(); }

QtSerialDevice* SerialDeviceOfPort(int portNumber) {
    for (QtSerialDevice* d : Devices())
        if (d->portNumber() == portNumber) return d;
    return nullptr;
}

QtSerialDevice::QtSerialDevice(int portNumber) : portNumber_(portNumber), id_(NextId()) {
    AliveIds().insert(id_);
    QObject::connect(&port_, &QSerialPort::readyRead, [this] { readAvailable(); });
    // The read side tells first when the instrument's end goes: a closed
    // pseudo-terminal or an unplugged adapter makes the device readable with
    // nothing to read (a hang-up) or fail its read, long before a write fails.
    QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError ||
            (e == QSerialPort::ReadError && hungUp()))
            reportLost();
    });
    // Whatever QSerialPort makes of a hang-up on this system, a look every
    // quarter second finds it.
    hangUpWatch_.setInterval(250);
    QObject::connect(&hangUpWatch_, &QTimer::timeout, [this] {
        if (usable_ && hungUp()) reportLost();
    });
}

QtSerialDevice::~QtSerialDevice() {
    AliveIds().erase(id_);
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    hangUpWatch_.stop();
    QObject::disconnect(&port_, nullptr, nullptr, nullptr);
    if (port_.isOpen()) port_.close();
}

bool QtSerialDevice::open(const std::string& device, long baudRate, int parity, int dataBits,
                          int stopBits, std::string* error, bool* permissionDenied) {
    port_.setPortName(QString::fromStdString(device));
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error) *error = port_.errorString().toStdString();
        // QSerialPort reports a device held by another program as
        // PermissionError too; only EACCES means the user lacks the right.
        if (permissionDenied)
            *permissionDenied = port_.error() == QSerialPort::PermissionError &&
                                ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
        return false;
    }
    port_.setBaudRate(static_cast<qint32>(baudRate));
    port_.setParity(ToParity(parity));
    port_.setDataBits(dataBits == 5   ? QSerialPort::Data5
                      : dataBits == 6 ? QSerialPort::Data6
                      : dataBits == 7 ? QSerialPort::Data7
                                      : QSerialPort::Data8);
    port_.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(0);  // the core keeps the input queue
    port_.clearError();
    Devices().push_back(this);
    hangUpWatch_.start();
    return true;
}

int QtSerialDevice::write(const char* data, int count) {
    if (!usable_ || !port_.isOpen()) return -1;
    if (count <= 0) return 0;
    const qint64 n = port_.write(data, count);
    if (n < 0) {
        reportLost();
        return -1;
    }
    // Hand the bytes to the device now rather than at the next turn of the
    // event loop: the program often waits (Delay) right after a write.
    port_.flush();
    return static_cast<int>(n);
}

void QtSerialDevice::readAvailable() {
    const QByteArray data = port_.readAll();
    if (data.isEmpty()) return;
    core::SerialBytesArrived(portNumber_, data.constData(), static_cast<int>(data.size()));
    ScheduleProcessing();
}

bool QtSerialDevice::hungUp() {
    if (!port_.isOpen()) return true;
    pollfd p{static_cast<int>(port_.handle()), POLLIN, 0};
    if (p.fd < 0) return true;
    if (::poll(&p, 1, 0) < 0) return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool QtSerialDevice::waitForBytes(int ms) {
    if (!usable_ || !port_.isOpen()) return false;
    if (port_.waitForReadyRead(std::max(0, ms))) return true;  // readyRead handed them over
    const auto e = port_.error();
    if ((e != QSerialPort::NoError && e != QSerialPort::TimeoutError) || hungUp()) {
        reportLost();
        return false;
    }
    port_.clearError();
    return true;
}

void QtSerialDevice::reportLost() {
    usable_ = false;
    if (lostReported_) return;
    lostReported_ = true;
    // Reported from the event loop: the core may close (destroy) the device in
    // answer, which must not happen inside one of this device's own calls.
    // Until then the hung-up device would keep waking the loop as readable.
    const int number = portNumber_;
    const std::uint64_t id = id_;
    QTimer::singleShot(0, QCoreApplication::instance(), [number, id] {
        if (!AliveIds().count(id)) return;
        if (QtSerialDevice* d = SerialDeviceOfPort(number); d && d->id_ == id) d->port_.close();
        core::SerialDeviceLost(number);
        ScheduleProcessing();
    });
}

}  // namespace qtface
