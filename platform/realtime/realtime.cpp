// The real-time face: the machine's clock, termios serial devices, no
// widgets, scripted popups. Between callbacks it waits in poll() on the open
// devices until the next timer is due or bytes arrive.
#include "platform/realtime/realtime.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core_internal.h"
#include "platform/face.h"
#include "platform/platform.h"
#include "platform/qt/system_ports.h"
#include "platform/realtime/termios_serial.h"

namespace realtime {
namespace {

// Deadline that turn gets from runEventLoop, so each wait is bounded only by the next due time, by
// arriving bytes and by the interrupt flag; the loop ends only through quit or Interrupt.
constexpr double kNever = 1e300;
// The longest poll() between looks at the interrupt flag.
constexpr double kLongestPoll = 0.25;

// Set by Interrupt and cleared by ClearInterrupt and Use. The stop predicates in turn and RunUntil
// read it on every pump pass, and kLongestPoll limits how long one pass can go without looking at
// it.
volatile std::sig_atomic_t interrupted = 0;

// The members are public so that the namespace-level functions below (Use, Popups, AnswerConfirms,
// LastOpenErrno) can reset and read the single instance that TheRealtime returns.
class RealtimeFace final : public Face {
public:
    // Origin of now(): seconds since the face was constructed, on the steady clock, so setting the
    // wall clock does not move timers.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool quit_ = false;
    int quitCode_ = 0;
    std::vector<Popup> popups_;
    int confirmAnswer_ = 0;
    // Scripted answer of every file popup; empty means the popup reports that no file was chosen.
    std::string filePath_;
    // errno of the most recent failed open. A later successful open leaves it unchanged; only Use
    // resets it to 0.
    int openErrno_ = 0;

    bool init(int, char**) override { return true; }
    // There is no display, so a fixed 1920 by 1080 screen is reported.
    void screenSize(int* height, int* width) override {
        *height = 1080;
        *width = 1920;
    }
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    // Wall-clock time in the local zone, unlike now(). The nanoseconds become the fraction of the
    // second: 12 s and 500000000 ns give 12.5.
    void localTime(int* year, int* month, int* day, int* hour, int* minute,
                   double* second) override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        localtime_r(&ts.tv_sec, &tm);
        *year = tm.tm_year + 1900;
        *month = tm.tm_mon + 1;
        *day = tm.tm_mday;
        *hour = tm.tm_hour;
        *minute = tm.tm_min;
        *second = tm.tm_sec + ts.tv_nsec / 1e9;
    }

    // Waits until `deadline` or until `stop` holds, handing every byte that
    // arrives to the layer; runs no callback.
    template <typename Stop>
    void pump(double deadline, Stop stop) {
        // The poll list is rebuilt on every pass, so a device that readAvailable marked lost on an
        // earlier pass is left out and is not polled again.
        for (;;) {
            if (stop()) return;
            const double remaining = deadline - now();
            if (remaining <= 0) return;
            std::vector<pollfd> fds;
            std::vector<TermiosDevice*> devices;
            for (TermiosDevice* d : OpenDevices())
                if (!d->lost()) {
                    fds.push_back({d->fd(), POLLIN, 0});
                    devices.push_back(d);
                }
            // Each wait is at most 250 ms and is rounded up to whole milliseconds so it never ends
            // before the deadline: 0.1004 s remaining gives 101 ms, and 3 s remaining gives 250
            // ms.
            const double slice = std::min(remaining, kLongestPoll);
            const int ms = static_cast<int>(std::ceil(slice * 1000.0));
            // With no device to watch, the loop still sleeps in slices, so stop and the deadline
            // are rechecked at least every 250 ms.
            if (fds.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                continue;
            }
            // A timeout (0) or a failed poll (-1, such as EINTR when a signal arrives) just starts
            // the next pass, which rechecks stop and the deadline.
            if (::poll(fds.data(), fds.size(), ms) <= 0) continue;
            for (std::size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents) devices[i]->readAvailable();
        }
    }

    // Negative seconds count as zero. The stop predicate never holds, so the wait lasts its full
    // time, but bytes that arrive meanwhile still reach the layer.
    void sleep(double seconds) override {
        pump(now() + std::max(0.0, seconds), [] { return false; });
    }
    // Returns as soon as the port's arrival count differs from its value at entry, the deadline
    // passes, the port has no open device, or that device is lost. The device is looked up once,
    // at entry.
    void waitForSerial(int portNumber, double deadline) override {
        const long before = core::SerialArrivals(portNumber);
        TermiosDevice* d = DeviceOfPort(portNumber);
        pump(deadline,
             [&] { return core::SerialArrivals(portNumber) != before || !d || d->lost(); });
    }

    // One turn: run what is due, then wait for the next due time or bytes.
    bool turn(double deadline) {
        // Runs due work until nothing is due. The cap of 100000 passes ends the loop even if
        // processing keeps making new work due.
        for (int passes = 0; passes < 100000 && core::SomethingDue(); ++passes) core::ProcessDue();
        // Checked after the due work, so a callback that calls quit or an interrupt ends the loop
        // in the same turn.
        if (quit_ || interrupted) return false;
        // Waits until the earlier of the caller's deadline and the next due time, or less if
        // something becomes due or an interrupt arrives while pumping.
        const double until = std::min(deadline, core::NextDueTime());
        pump(until, [] { return core::SomethingDue() || interrupted; });
        return true;
    }

    // quit_ is cleared before the loop, so a quit left from an earlier run cannot end this one,
    // and cleared again after, so the next run starts clean.
    int runEventLoop() override {
        quit_ = false;
        while (turn(kNever)) {
        }
        quit_ = false;
        return quitCode_;
    }
    void quit(int code) override {
        quit_ = true;
        quitCode_ = code;
    }
    // Nothing needs waking: pump's stop predicate asks SomethingDue on each pass of at most 250
    // ms, and turn recomputes the wait from NextDueTime.
    void wakeAt(double) override {}

    // Popups are only recorded, in order, for Popups() to read back; a message popup answers 0.
    int messagePopup(const std::string& title, const std::string& text) override {
        popups_.push_back({Popup::Message, title, text});
        return 0;
    }
    // Answers with the scripted value from AnswerConfirms, which is 0 until set.
    int confirmPopup(const std::string& title, const std::string& text) override {
        popups_.push_back({Popup::Confirm, title, text});
        return confirmAnswer_;
    }
    // The record keeps the title and the file spec as its text. With a scripted path, a path that
    // is a regular file answers as existing; anything else answers as new, including a directory,
    // a missing path or a path that cannot be checked.
    int fileSelectPopup(const std::string&, const std::string& fileSpec, const std::string&,
                        const std::string& title, int, bool, std::string* path) override {
        popups_.push_back({Popup::FileSelect, title, fileSpec});
        if (filePath_.empty()) {
            if (path) path->clear();
            return VAL_NO_FILE_SELECTED;
        }
        if (path) *path = filePath_;
        std::error_code error;
        return std::filesystem::is_regular_file(filePath_, error) ? VAL_EXISTING_FILE_SELECTED
                                                                  : VAL_NEW_FILE_SELECTED;
    }
    // Without a display nothing can be printed, so every print fails with -1.
    int print(const model::Panel&, int, const std::string&, int, int, int, int, int,
              const std::string&) override {
        return -1;  // nothing to print on
    }
    void waitCursor(bool) override {}

    // A null vector is refused with false; otherwise the list is the same one the Qt face shows.
    bool listPorts(std::vector<SerialPortEntry>* systemPorts) override {
        if (!systemPorts) return false;
        qtface::ListSystemPorts(systemPorts);  // as the panel's face lists them
        return true;
    }
    // failure is preset to BusyOrGone, so every failure is reported that way except EACCES or
    // EPERM. An empty device name fails before any open is tried and leaves openErrno_ unchanged.
    std::unique_ptr<SerialDevice> openSerial(int portNumber, const std::string& device,
                                             long baudRate, int parity, int dataBits, int stopBits,
                                             SerialOpenFailure* failure) override {
        *failure = SerialOpenFailure::BusyOrGone;
        if (device.empty()) return nullptr;
        int error = 0;
        auto d =
            TermiosDevice::Open(portNumber, device, baudRate, parity, dataBits, stopBits, &error);
        if (!d) {
            openErrno_ = error;
            if (error == EACCES || error == EPERM) *failure = SerialOpenFailure::NoPermission;
        }
        return d;
    }
};

// Function-local static, built on first use; start_, and with it now() = 0, is set at that moment.
RealtimeFace& TheRealtime() {
    static RealtimeFace face;
    return face;
}

// Only a control a user could reach is acted on: it must exist, not be dimmed and be visible.
// Otherwise null, and each action returns -1.
model::Control* ActionTarget(int panel, int control) {
    model::Control* c = model::FindControl(panel, control);
    return c && !c->dimmed && c->visible ? c : nullptr;
}

}  // namespace

// Clears the scripted answers, the popup record, the last open error, the quit flag and the
// interrupt, then selects this face and resets the layer's events, serial ports, files and
// printing.
void Use() {
    RealtimeFace& face = TheRealtime();
    face.popups_.clear();
    face.confirmAnswer_ = 0;
    face.filePath_.clear();
    face.openErrno_ = 0;
    face.quit_ = false;
    interrupted = 0;
    SelectFace(&face);
    core::ResetEvents();
    core::ResetSerial();
    core::ResetFiles();
    core::ResetPrinting();
}

// Like turn, but done is tested after each round of due work, so a done that already holds returns
// true without waiting. With seconds 0, due work runs once, done is tested, and the call returns
// false.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    RealtimeFace& face = TheRealtime();
    const double deadline = face.now() + std::max(0.0, seconds);
    for (;;) {
        for (int passes = 0; passes < 100000 && core::SomethingDue(); ++passes) core::ProcessDue();
        if (done()) return true;
        // The interrupt is not cleared here: until ClearInterrupt or Use, every later RunUntil
        // returns false right after its due work.
        if (interrupted || face.now() >= deadline) return false;
        face.pump(std::min(deadline, core::NextDueTime()),
                  [] { return core::SomethingDue() || interrupted; });
    }
}

// Only stores to the sig_atomic_t flag; the loop sees it on its next pump pass.
void Interrupt() { interrupted = 1; }
bool Interrupted() { return interrupted != 0; }
void ClearInterrupt() { interrupted = 0; }

// The value is stored directly through core::StoreInt and no event is posted. A refused store, or
// a control that cannot be reached, gives -1.
int SetValue(int panel, int control, int value) {
    model::Control* c = ActionTarget(panel, control);
    if (!c || core::StoreInt(*c, value) < 0) return -1;
    return 0;
}

// The focus moves first, then a keypress event is queued; its callback runs only when the event
// loop processes it.
int KeyPress(int panel, int control, int key) {
    if (!ActionTarget(panel, control)) return -1;
    core::UserSetFocus(panel, control);
    core::PostControlEvent(panel, control, EVENT_KEYPRESS, key);
    return 0;
}

int Commit(int panel, int control) {
    if (!ActionTarget(panel, control)) return -1;
    core::PostControlEvent(panel, control, EVENT_COMMIT);
    return 0;
}

// A refused value posts no commit.
int CommitValue(int panel, int control, int value) {
    if (SetValue(panel, control, value) < 0) return -1;
    return Commit(panel, control);
}

// Looks the item up in the panel's menu bar. A missing panel, an unknown item or a dimmed item
// gives -1; otherwise a menu event is queued.
int SelectMenu(int panel, int menuItem) {
    model::Panel* p = model::FindPanel(panel);
    model::MenuItem* item = p ? model::FindMenuItem(p->menuBar, menuItem) : nullptr;
    if (!item || item->dimmed) return -1;
    core::PostMenuEvent(panel, menuItem);
    return 0;
}

// A reference to the live record: it grows as later popups are shown, and Use empties it.
const std::vector<Popup>& Popups() { return TheRealtime().popups_; }
void AnswerConfirms(int yesNo) { TheRealtime().confirmAnswer_ = yesNo; }
void AnswerFileSelect(const std::string& path) { TheRealtime().filePath_ = path; }

int LastOpenErrno() { return TheRealtime().openErrno_; }
// The system's text for the recorded errno, or an empty string when no open has failed.
std::string LastOpenError() {
    const int e = TheRealtime().openErrno_;
    return e ? std::strerror(e) : std::string();
}

}  // namespace realtime
