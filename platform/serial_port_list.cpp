// The list of serial ports: which devices there are, the number ("COM3") each
// goes by, and the label the port selector shows.
//
// A face lists the system's devices by path with what the system tells of
// them (description, serial number); the numbers are given here, one rule for
// every face. A device keeps its number for the life of the process, and a
// device that is the same device in the next run (a path under /dev that is
// not a pseudo-terminal) keeps it from run to run: the numbers given are kept
// in the settings store, as a desktop keeps the COM number of an adapter. A
// serial port of the machine's own, ttyS<k>, is COM<k+1> when that number is
// free. So the label of a device does not change between runs, nor when an
// adapter is plugged in beside it, nor after a re-scan.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/core_internal.h"
#include "platform/platform.h"

namespace {

// The numbers kept between runs: one "<number>\t<device>" line each.
constexpr const char* kKeptNumbersKey = "serialPorts/numbers";

// Device paths and their numbers, for the life of the process.
std::map<std::string, int> numberOfDevice;
// Devices named by the user, in the order named.
std::vector<std::string> namedDevices;

std::map<std::string, int> KeptNumbers() {
    std::map<std::string, int> kept;
    std::string text;
    if (!core::TheFace().loadSetting(kKeptNumbersKey, &text)) return kept;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        char* end = nullptr;
        const long n = std::strtol(line.c_str(), &end, 10);
        // A file edited by hand may hold anything: only a sound line counts.
        if (end != line.c_str() + tab || n <= 0 || n > 9999) continue;
        kept.emplace(line.substr(tab + 1), static_cast<int>(n));
    }
    return kept;
}

void KeepNumber(const std::string& device, int number) {
    std::map<std::string, int> kept = KeptNumbers();
    kept[device] = number;
    std::string text;
    for (const auto& [path, n] : kept) text += std::to_string(n) + "\t" + path + "\n";
    core::TheFace().saveSetting(kKeptNumbersKey, text);
}

// The number of ttyS<k>: COM<k+1>, as the machine's own ports are known on a
// desktop; 0 for any other device.
int UsualNumber(const std::string& device) {
    static const std::string kPrefix = "/dev/ttyS";
    if (device.compare(0, kPrefix.size(), kPrefix) != 0 || device.size() == kPrefix.size())
        return 0;
    const std::string digits = device.substr(kPrefix.size());
    if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; }))
        return 0;
    return std::atoi(digits.c_str()) + 1;
}

// The number a device goes by: the one it had this run, else the one kept
// from an earlier run, else its usual one, else the lowest free number. A
// number taken this run, kept for another device or fixed by the face for one
// of its ports is not free.
int NumberFor(const std::string& device, const std::vector<SerialPortEntry>& fixedBySystem) {
    auto it = numberOfDevice.find(device);
    if (it != numberOfDevice.end()) return it->second;
    const std::map<std::string, int> kept = KeptNumbers();
    auto free = [&](int n) {
        if (n <= 0) return false;
        for (const auto& [other, m] : numberOfDevice)
            if (m == n) return false;
        for (const auto& [other, m] : kept)
            if (m == n && other != device) return false;
        for (const SerialPortEntry& e : fixedBySystem)
            if (e.number == n) return false;
        return true;
    };
    const auto keptHere = kept.find(device);
    int n = keptHere != kept.end() && free(keptHere->second) ? keptHere->second : 0;
    if (n == 0 && free(UsualNumber(device))) n = UsualNumber(device);
    for (int candidate = 1; n == 0; ++candidate)
        if (free(candidate)) n = candidate;
    numberOfDevice[device] = n;
    if (SerialDeviceKeptAcrossRuns(device) && (keptHere == kept.end() || keptHere->second != n))
        KeepNumber(device, n);
    return n;
}

// The device as a person names it: "ttyUSB0" for /dev/ttyUSB0, "pts/3" for
// /dev/pts/3 (a bare "3" would tell nobody it is a pseudo-terminal).
std::string ShortName(const std::string& path) {
    static const std::string kDev = "/dev/";
    if (path.compare(0, kDev.size(), kDev) == 0) return path.substr(kDev.size());
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a device is when the system tells nothing of it.
std::string KindOf(const std::string& device) {
    const std::string name = ShortName(device);
    if (name.rfind("rfcomm", 0) == 0) return "Bluetooth serial link";
    return {};
}

// "ttyUSB0 (COM3) - FT232R USB UART, serial A6008isP": the name and number
// first, so the entry reads as every other; then what the system tells.
std::string LabelOf(const SerialPortEntry& e) {
    std::string label = ShortName(e.device) + " (COM" + std::to_string(e.number) + ")";
    std::string about = e.description.empty() ? KindOf(e.device) : e.description;
    if (!e.serialNumber.empty())
        about += (about.empty() ? "serial " : ", serial ") + e.serialNumber;
    if (!about.empty()) label += " - " + about;
    return label;
}

// "ttyS2" < "ttyS10" < "ttyUSB0": names compared with their numbers as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            const std::string da = a.substr(i, i2 - i), db = b.substr(j, j2 - j);
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

namespace core {

const std::vector<std::string>& ExtraDevices() { return namedDevices; }

std::string DeviceOfPortNumber(int portNumber) {
    for (const auto& [device, n] : numberOfDevice)
        if (n == portNumber) return device;
    return {};
}

void ResetPortNumbers() {
    numberOfDevice.clear();
    namedDevices.clear();
}

}  // namespace core

bool SerialDeviceKeptAcrossRuns(const std::string& device) {
    return device.rfind("/dev/", 0) == 0 && device.rfind("/dev/pts/", 0) != 0 &&
           device.find("/../") == std::string::npos;
}

SerialPathCheck CheckSerialDevicePath(const std::string& path) {
    struct stat info {};
    if (path.empty()) return kSerialPathMissing;
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kSerialPathMissing : kSerialPathUnreachable;
    if (S_ISCHR(info.st_mode)) return kSerialPathIsDevice;
    if (S_ISDIR(info.st_mode)) return kSerialPathIsFolder;
    if (S_ISREG(info.st_mode)) return kSerialPathIsFile;
    return kSerialPathNotDevice;
}

int AddSerialDevice(const std::string& devicePath) {
    // The system's ports are numbered first, so a device named now does not
    // take the number a port of the machine's own usually has.
    std::vector<SerialPortEntry> listed;
    ListSerialPorts(&listed);
    if (std::find(namedDevices.begin(), namedDevices.end(), devicePath) == namedDevices.end())
        namedDevices.push_back(devicePath);
    std::vector<SerialPortEntry> fixed;
    for (const SerialPortEntry& e : listed)
        if (!e.named) fixed.push_back(e);
    return NumberFor(devicePath, fixed);
}

bool ListSerialPorts(std::vector<SerialPortEntry>* result) {
    if (!result) return false;
    result->clear();
    std::vector<SerialPortEntry> system;
    if (!core::TheFace().listPorts(&system)) return false;
    // Numbers the face fixes for its ports (the headless face's) are theirs.
    std::vector<SerialPortEntry> fixed;
    for (const SerialPortEntry& e : system)
        if (e.number > 0) fixed.push_back(e);

    for (const std::string& device : namedDevices) {
        SerialPortEntry e;
        e.device = device;
        for (const SerialPortEntry& s : system)  // the system may know more of it
            if (s.device == device) e = s;
        e.number = NumberFor(device, fixed);
        e.named = true;
        e.label = LabelOf(e);
        result->push_back(e);
    }

    std::vector<SerialPortEntry> listed;
    for (SerialPortEntry& e : system) {
        if (!e.device.empty() &&
            std::find(namedDevices.begin(), namedDevices.end(), e.device) != namedDevices.end())
            continue;  // already listed first
        if (e.device.empty()) e.device = "COM" + std::to_string(e.number);
        listed.push_back(e);
    }
    // New devices get their numbers in the order of their names (the machine's
    // own ports first, for their usual numbers), whatever order the system
    // reports them in; the list is in the order of numbers.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        const bool ownA = UsualNumber(a.device) > 0, ownB = UsualNumber(b.device) > 0;
        return ownA != ownB ? ownA : NaturalLess(a.device, b.device);
    });
    for (SerialPortEntry& e : listed) {
        if (e.number > 0) {
            numberOfDevice[e.device] = e.number;  // the face fixes number and label
        } else {
            e.number = NumberFor(e.device, fixed);
            e.label.clear();
        }
        if (e.label.empty()) e.label = LabelOf(e);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    result->insert(result->end(), listed.begin(), listed.end());
    return true;
}
