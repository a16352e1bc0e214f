// The face in force before SelectFace: the machine's clock, no widgets, no
// devices, popups answered "no". It keeps the layer safe to call (a tool, or a
// test that forgot to choose a face) instead of dereferencing nothing.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/core_internal.h"
#include "platform/face.h"

namespace {

// Stands in for a real face: the clock counts from program start, popups print to standard error
// or answer no, printing fails and no serial port can be opened.
struct FallbackFace final : Face {
    // Set once, when fallbackFace is constructed at static initialisation, so now() counts seconds
    // from about program start.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool quitting = false;
    int quitCode = 0;

    bool init(int, char**) override { return true; }
    void screenSize(int* height, int* width) override {
        *height = 1080;
        *width = 1920;
    }
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void localTime(int* year, int* month, int* day, int* hour, int* minute,
                   double* second) override {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        // tm_year counts from 1900 and tm_mon from 0, hence the adjustments below; the seconds are
        // whole, with no fraction.
        localtime_r(&t, &tm);
        *year = tm.tm_year + 1900;
        *month = tm.tm_mon + 1;
        *day = tm.tm_mday;
        *hour = tm.tm_hour;
        *minute = tm.tm_min;
        *second = tm.tm_sec;
    }
    void sleep(double seconds) override {
        // A zero or negative wait, such as a deadline already past, returns at once.
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    int runEventLoop() override {
        // Nothing can wake a loop without a face: run what is due until quit.
        while (!quitting) {
            core::ProcessDue();
            const double next = core::NextDueTime();
            // A due time above 1e17 seconds ends the loop rather than sleeping until it, since no
            // face could wake it earlier.
            if (next > 1e17) break;
            sleep(next - now());
        }
        // Cleared so that a later runEventLoop call runs again instead of returning at once.
        quitting = false;
        return quitCode;
    }
    void quit(int code) override {
        quitting = true;
        quitCode = code;
    }
    void wakeAt(double) override {}
    int messagePopup(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return 0;
    }
    int confirmPopup(const std::string&, const std::string&) override { return 0; }
    int fileSelectPopup(const std::string&, const std::string&, const std::string&,
                        const std::string&, int, bool, std::string*) override {
        return VAL_NO_FILE_SELECTED;
    }
    int print(const model::Panel&, int, const std::string&, int, int, int, int, int,
              const std::string&) override {
        return -1;
    }
    void waitCursor(bool) override {}
    bool listPorts(std::vector<SerialPortEntry>* ports) override {
        ports->clear();
        return true;
    }
    std::unique_ptr<SerialDevice> openSerial(int, const std::string&, long, int, int, int,
                                             SerialOpenFailure* failure) override {
        *failure = SerialOpenFailure::BusyOrGone;
        return nullptr;
    }
    // No bytes can arrive here, so waiting always lasts until the deadline.
    void waitForSerial(int, double deadline) override { sleep(deadline - now()); }
};

FallbackFace fallbackFace;
Face* selectedFace = nullptr;

}  // namespace

void SelectFace(Face* face) { selectedFace = face; }

namespace core {
// Until SelectFace is given a non-null face, every core call goes to the fallback.
Face& TheFace() { return selectedFace ? *selectedFace : fallbackFace; }
double Now() { return TheFace().now(); }
}  // namespace core
