// Opening the instrument's port by its device path: for a device the system
// does not list (a pseudo-terminal, a Bluetooth link bound by hand) or one the
// user knows by a lasting name (/dev/serial/by-id/...). The path is checked
// before anything is opened, and a path that cannot be a serial device is
// refused with the reason; a device that cannot be opened is told of beside
// the status, as for a port chosen in the selector.
#include <cctype>
#include <string>

#include "link/link.h"
#include "link/link_callbacks.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

constexpr const char* kTitle = "Open Device by Path";
constexpr int kLongestPath = 4096;

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Why the path cannot be the instrument's port; empty when it can.
std::string Refusal(const std::string& path) {
    // A relative path would depend on the folder the program was started in.
    if (path[0] != '/')
        return "Type the device's full path, beginning with /, for example /dev/ttyUSB0.";
    switch (CheckSerialDevicePath(path)) {
        case kSerialPathIsDevice: return {};
        case kSerialPathMissing: return "There is no device at " + path + ".";
        case kSerialPathIsFolder: return path + " is a folder, not a serial device.";
        case kSerialPathIsFile: return path + " is an ordinary file, not a serial device.";
        case kSerialPathNotDevice:
            return path + " is not a character device, so it cannot be a serial port.";
        case kSerialPathUnreachable:
            return path + " cannot be examined: the system does not allow it.";
    }
    return path + " cannot be examined.";
}

}  // namespace

void OpenDeviceByPath(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int panel) {
    // As the port selector: no other device while a port is open (the item is
    // dimmed then; this holds for any other way of calling it).
    if (comPort != 0) return;
    char typed[kLongestPath] = "";
    if (PromptPopup(kTitle,
                    "Path of the instrument's serial device (a USB adapter, a Bluetooth link, a "
                    "pseudo-terminal), for example /dev/ttyUSB0 or /dev/rfcomm0:",
                    typed, kLongestPath) < 0)
        return;
    const std::string path = Trimmed(typed);
    if (path.empty()) return;  // nothing typed: as a cancel
    const std::string refusal = Refusal(path);
    if (!refusal.empty()) {
        MessagePopup(kTitle, refusal.c_str());
        return;
    }
    OpenPortOfDevice(panel, path);
}
