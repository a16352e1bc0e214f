// Serial-port services of the run-time layer.
//
// Ports are addressed by number (the "COM number" the port selector shows).
// The number stays bound to one device for the life of the process (see
// ListSerialPorts). The Qt face reaches the device through QSerialPort; the
// headless face through an in-memory line whose far end is a test or the
// instrument simulator.
//
// All callbacks run on the user-interface thread, one at a time: bytes that
// arrive while a callback runs wait in the input queue, and the event-character
// callback runs after the running callback has returned.
#pragma once

#include <string>
#include <vector>

// Event mask bits of a port's callback.
enum {
    LWRS_RXFLAG = 2,   // the event character has arrived
    LWRS_LOST = 1024,  // the device hung up, failed a read or write, or was unplugged
};

using ComCallbackPtr = void (*)(int portNumber, int eventMask, void* callbackData);

// Opens the port with the given settings. deviceName may be empty (the layer
// derives it from the number). Returns 0 on success, negative on failure (one
// of the reasons below). Opening an open port closes it first.
enum {
    kComOpenNoSuchPort = -2,    // no device has this number
    kComOpenBusyOrGone = -3,    // held by another program, or unplugged
    kComOpenNoPermission = -4,  // the user may not open the device
};
int OpenComConfig(int portNumber, const char* deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int portNumber);
// The device a port number stands for ("/dev/ttyUSB0"); empty when unknown.
std::string ComPortDevice(int portNumber);
// Writes count bytes (count < 0: strlen). Returns the count written, or a
// negative value when the port is closed or has vanished. Never crashes.
int ComWrt(int portNumber, const char* buffer, int count);
// Bytes waiting in the input queue; negative if the port is not open. The
// queue holds at most 1 MiB (or the inputQueueSize given at open, if larger);
// past that the oldest bytes are dropped.
int GetInQLen(int portNumber);
// Bytes dropped from the input queue since the port was opened because more
// than its bound waited unread; negative if the port is not open.
long long GetInQDropped(int portNumber);
// Whether the input queue holds a whole line for ComRdTerm: the termination
// byte within its first maxCount bytes, or maxCount bytes. A reader that asks
// first never waits for the rest of a line (a far end that stops in the middle
// of one would hold the user interface for the port's time-out).
bool ComLineWaiting(int portNumber, int maxCount, int terminationByte);
// Reads until the termination byte (consumed, not stored), maxCount bytes, or
// the port's time-out (SetComTime; default 1 s). Returns the bytes stored;
// does not NUL-terminate. Blocks the user interface while it waits.
int ComRdTerm(int portNumber, char* buffer, int maxCount, int terminationByte);
int FlushInQ(int portNumber);
int SetComTime(int portNumber, double timeoutSeconds);
// Installs (or replaces) the port's callback. With LWRS_RXFLAG in eventMask the
// callback runs whenever eventCharacter has arrived; after a call that read
// from the queue and left the event character in it, it is called again once
// the other callbacks due meanwhile have run (so a reader may stop after a
// share of the lines and leave the user interface its turn). With LWRS_LOST it
// runs once when the device is lost (also when it was lost before the
// callback was installed); LWRS_LOST and LWRS_RXFLAG may come in one call.
// notifyCount is accepted and unused. A null callback uninstalls.
int InstallComCallback(int portNumber, int eventMask, int notifyCount, int eventCharacter,
                       ComCallbackPtr callback, void* callbackData);

// Sees every write and every read (the bytes as written or read up to the
// termination byte), for a command-line trace of the wire; null for none.
using SerialTap = void (*)(int portNumber, bool written, const char* bytes, int count);
void SetSerialTap(SerialTap tap);

// One serial port the machine offers.
struct SerialPortEntry {
    std::string label;   // e.g. "ttyUSB0 (COM3) - FT232R USB UART, serial A6008isP"
    int number = 0;      // the COM number used with the functions above
    std::string device;  // e.g. "/dev/ttyUSB0"
    // What the system tells of the device (empty when it tells nothing); the
    // label shows them.
    std::string description;   // e.g. "FT232R USB UART"
    std::string serialNumber;  // e.g. "A6008isP"
    // Named by the user (on the command line, or a path typed in the program)
    // rather than enumerated by the system.
    bool named = false;
};
// Lists the machine's serial ports: devices named by the user first
// (AddSerialDevice, in the order named), then those the system enumerates, in
// the order of their numbers. A device keeps its number for the life of the
// process, and a device under /dev (not a pseudo-terminal) keeps it from run
// to run as well: numbers are kept in the settings store. Returns false when
// enumeration itself failed (the list is then empty).
bool ListSerialPorts(std::vector<SerialPortEntry>* ports);
// Adds a device path (a pty, /dev/rfcomm0, ...) that the system cannot
// enumerate; it is listed before the enumerated ones. Returns its number.
int AddSerialDevice(const std::string& devicePath);
// Whether a path can name a serial device: it must exist and be a character
// device (a symbolic link counts as what it points to).
enum SerialPathCheck {
    kSerialPathIsDevice = 0,
    kSerialPathMissing = -1,      // nothing there
    kSerialPathIsFolder = -2,     // a directory
    kSerialPathIsFile = -3,       // an ordinary file
    kSerialPathNotDevice = -4,    // a pipe, socket or block device
    kSerialPathUnreachable = -5,  // the system would not say (no permission on a folder)
};
SerialPathCheck CheckSerialDevicePath(const std::string& path);
// A device that is the same device in the next run: a path under /dev that is
// not a pseudo-terminal (those are made anew by every run and may belong to
// another program next time).
bool SerialDeviceKeptAcrossRuns(const std::string& device);
