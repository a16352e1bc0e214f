// The headless face: the panel model without widgets, on a virtual clock.
// Time moves only when a test lets it (Advance) or the program waits (Delay,
// ComRdTerm); far ends of the serial lines speak at the times they ask for.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "platform/core_internal.h"
#include "platform/face.h"
#include "platform/platform.h"

namespace headless {
namespace {

// Stands for "no event": nextFarEndTime returns it when no far end has one, and the event loop
// stops on it.
constexpr double kNever = std::numeric_limits<double>::max();
// Writes a port's log keeps at least; at twice this many the older half goes.
constexpr std::size_t kWritesKept = 4096;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Counts years from March so the leap day falls at a year's end. For 1970-01-01: y becomes
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
// Inverse of DaysFromCivil. For z = 0: doe 135080, yoe 369, doy 306, mp 10, which gives day 1,
// month 1 and year 369 + 1600 + 1 = 1970.
void CivilFromDays(long z, int* y, int* m, int* d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

// State of one port number. held and gone make openSerial fail as busy, denied makes it fail for
// permission, and gone also stops writes and incoming bytes. unread keeps the bytes written since
// the last TakeWritten.
struct Line {
    std::string label;
    std::string device;
    bool listed = false;  // added with AddPort
    bool held = false, gone = false, denied = false;
    std::vector<Write> writes;
    std::string unread;
};

// Points recorded per chart since its last clear, and how many clears there were.
struct ChartLog {
    std::vector<std::vector<double>> points;
    int clears = 0;
};

class HeadlessFace;
HeadlessFace& TheHeadless();

// Runs passes of ProcessDue until nothing is due at this instant, as the
// event loop would without a pause between them.
void RunDue() {
    // Ends after a million passes, so callbacks that keep scheduling at the same instant cannot
    // hang a test.
    for (int passes = 0; passes < 1000000 && core::SomethingDue(); ++passes) core::ProcessDue();
}

// Keeps only the port number and looks the line up on each write, so the write goes to whatever
// line currently has that number.
class LineDevice final : public SerialDevice {
public:
    explicit LineDevice(int number) : number_(number) {}
    int write(const char* data, int count) override;

private:
    int number_;
};

class HeadlessFace final : public Face {
public:
    double now_ = 0.0;
    // Adding now_ gives the local time as seconds since 1970. setLocalTime sets it and localTime
    // reads it.
    double baseSeconds_ = 0.0;  // local time at now_ == 0, seconds since 1970 (local)
    int screenHeight_ = 1080, screenWidth_ = 1920;
    bool quit_ = false;
    int quitCode_ = 0, quitCalls_ = 0;
    std::map<int, Line> lines_;
    // Pointers stored by AttachFarEnd and never deleted here: a far end must outlive its
    // attachment.
    std::map<int, FarEnd*> farEnds_;
    std::vector<Popup> popups_;
    // The queued answers are used in order, one per popup of that kind. An empty queue makes the
    // popup count as unexpected.
    std::deque<int> confirmAnswers_;
    std::deque<std::pair<int, std::string>> fileAnswers_;
    std::deque<std::pair<bool, std::string>> promptAnswers_;  // {cancel, text}
    std::vector<SerialPortEntry> systemPorts_;                // AddSystemPort: by path, unnumbered
    std::vector<std::string> unlistedDevices_;
    std::vector<std::string> unexpected_;
    // One-shot action that runs when the next popup opens.
    std::function<void()> whilePopup_;
    std::vector<PrintJob> printJobs_;
    bool printDialogAnswer_ = true;
    int waitCursor_ = 0;
    std::map<std::pair<int, int>, ChartLog> charts_;
    std::map<std::string, std::string> settings_;  // the configuration folder

    // Replaces every member with its default, stored settings included.
    void reset() { *this = HeadlessFace(); }

    bool loadSetting(const std::string& key, std::string* value) override {
        auto it = settings_.find(key);
        if (it == settings_.end()) return false;
        *value = it->second;
        return true;
    }
    bool saveSetting(const std::string& key, const std::string& value) override {
        settings_[key] = value;
        return true;
    }

    // ---- time -----------------------------------------------------------------
    bool init(int, char**) override { return true; }
    void screenSize(int* height, int* width) override {
        *height = screenHeight_;
        *width = screenWidth_;
    }
    double now() override { return now_; }
    void localTime(int* year, int* month, int* day, int* hour, int* minute,
                   double* second) override {
        // With a base at 1970-01-01 00:00 and now_ = 90061.5, days is 1 (1970-01-02) and inDay is
        // 3661.5, which gives 01:01:01.5.
        const double total = baseSeconds_ + now_;
        const double days = std::floor(total / 86400.0);
        double inDay = total - days * 86400.0;
        CivilFromDays(static_cast<long>(days), year, month, day);
        *hour = static_cast<int>(inDay / 3600.0);
        inDay -= *hour * 3600.0;
        *minute = static_cast<int>(inDay / 60.0);
        *second = inDay - *minute * 60.0;
    }
    void setLocalTime(int y, int mo, int d, int h, int mi, double s) {
        // Subtracts now_ so that localTime, read at the current virtual instant, returns exactly
        // the requested time.
        baseSeconds_ = DaysFromCivil(y, mo, d) * 86400.0 + h * 3600.0 + mi * 60.0 + s - now_;
    }

    // Lets far ends speak at `now_`.
    void pollFarEnds() {
        // The indexing adds a line entry for a port number without one. Bytes from a far end whose
        // line is gone are polled but dropped.
        for (auto& [number, farEnd] : farEnds_) {
            if (!farEnd) continue;
            const std::string bytes = farEnd->Poll(now_);
            if (!bytes.empty() && !lines_[number].gone)
                core::SerialBytesArrived(number, bytes.data(), static_cast<int>(bytes.size()));
        }
    }
    // Earliest time any attached far end asks to speak, or kNever.
    double nextFarEndTime() {
        double next = kNever;
        for (auto& [number, farEnd] : farEnds_)
            if (farEnd) next = std::min(next, farEnd->NextEventTime(now_));
        return next;
    }

    // Moves the clock to `target` in time order: far ends speak at the times
    // they ask for and, with runCallbacks, due events run at theirs. Returns
    // early once `stop` says so.
    void travel(double target, bool runCallbacks, const std::function<bool()>& stop) {
        int spins = 0;
        for (;;) {
            // Runs events already due at now_ before stop is checked, so a quit or arrival they
            // cause is seen on the same pass.
            if (runCallbacks) RunDue();
            if (stop && stop()) return;
            double next = nextFarEndTime();
            // While a callback is running, due times are not used as stopping points, so the clock
            // then moves only by far-end times and target.
            if (runCallbacks && !core::CallbackRunning())
                next = std::min(next, core::NextDueTime());
            if (next > target) break;
            // A next time at or before now_ does not move the clock. After 10000 such passes, a
            // microsecond is added so time keeps moving.
            if (next <= now_) {
                // A far end that keeps asking for "now" must not stall time.
                if (++spins > 10000) {
                    now_ += 1e-6;
                    spins = 0;
                }
            } else {
                spins = 0;
                now_ = next;
            }
            pollFarEnds();
        }
        // Lands exactly on target, then gives far ends and due events a last chance at that
        // instant.
        if (now_ < target) now_ = target;
        pollFarEnds();
        if (runCallbacks) RunDue();
    }

    void sleep(double seconds) override {
        // Moves time without running events, so a delay inside a callback cannot re-enter other
        // callbacks. Far ends still speak on schedule.
        if (seconds > 0) travel(now_ + seconds, false, nullptr);
    }
    void waitForSerial(int portNumber, double deadline) override {
        // The arrival count taken before the wait lets travel stop at the first new bytes. A
        // deadline already past still polls the far ends once.
        const long before = core::SerialArrivals(portNumber);
        travel(std::max(deadline, now_), false,
               [&] { return core::SerialArrivals(portNumber) != before; });
    }

    // ---- the event loop (rarely used headless: tests drive time themselves) --
    int runEventLoop() override {
        // Runs events and far ends in time order until quit or until nothing is scheduled. Each
        // step stops early when quit_ is set.
        quit_ = false;
        int stalls = 0;
        while (!quit_) {
            const double next = std::min(core::NextDueTime(), nextFarEndTime());
            if (next >= kNever) break;  // nothing will ever happen
            const double before = now_;
            travel(std::max(next, now_), true, [this] { return quit_; });
            // When a step leaves the clock where it was, 10000 such steps add a millisecond so the
            // loop cannot spin forever.
            if (now_ == before && ++stalls > 10000) {
                now_ += 1e-3;
                stalls = 0;
            }
        }
        return quitCode_;
    }
    void quit(int code) override {
        quit_ = true;
        quitCode_ = code;
        // Counted for QuitCalls even when no event loop is running.
        ++quitCalls_;
    }
    void wakeAt(double) override {}

    // ---- charts ------------------------------------------------------------------
    void chartPlotted(const model::Panel& p, const model::Control& c) override {
        const auto& chart = c.chart;
        // Takes the newest point from the ring. With 100 points per screen and total 101, the
        // index is 100 % 100 = 0. It assumes at least one point was plotted.
        const auto& point =
            chart.ring[static_cast<std::size_t>((chart.total - 1) % chart.pointsPerScreen)];
        charts_[{p.handle, c.id}].points.emplace_back(point.begin(), point.end());
    }
    void chartCleared(const model::Panel& p, const model::Control& c) override {
        // Forgets the points recorded so far but keeps counting clears.
        ChartLog& log = charts_[{p.handle, c.id}];
        log.points.clear();
        ++log.clears;
    }

    // ---- popups -----------------------------------------------------------------
    void openPopup(Popup popup) {
        // The popup is recorded before the action runs. The action is moved out and cleared first,
        // so a popup it opens does not run it again.
        popups_.push_back(std::move(popup));
        if (whilePopup_) {
            auto action = std::move(whilePopup_);
            whilePopup_ = nullptr;
            action();
        }
    }
    int messagePopup(const std::string& title, const std::string& text) override {
        openPopup({Popup::Message, title, text});
        return 0;
    }
    int confirmPopup(const std::string& title, const std::string& text) override {
        openPopup({Popup::Confirm, title, text});
        // With no answer queued, the popup is noted in unexpected_ and answered 0.
        if (confirmAnswers_.empty()) {
            unexpected_.push_back("confirm \"" + title + "\": " + text);
            return 0;
        }
        const int answer = confirmAnswers_.front();
        confirmAnswers_.pop_front();
        return answer;
    }
    bool promptPopup(const std::string& title, const std::string& text,
                     std::string* response) override {
        openPopup({Popup::Prompt, title, text});
        if (promptAnswers_.empty()) {
            unexpected_.push_back("prompt \"" + title + "\"");
            return false;
        }
        // The queued text is returned even when the answer is a cancel. Only the result is false
        // then.
        auto [cancel, typed] = promptAnswers_.front();
        promptAnswers_.pop_front();
        *response = typed;
        return !cancel;
    }
    int fileSelectPopup(const std::string&, const std::string& fileSpec, const std::string&,
                        const std::string& title, int buttonLabel, bool,
                        std::string* path) override {
        // With no answer queued, the path is emptied and the result is VAL_NO_FILE_SELECTED.
        openPopup({Popup::FileSelect, title, fileSpec, buttonLabel});
        if (fileAnswers_.empty()) {
            unexpected_.push_back("file select \"" + title + "\"");
            path->clear();
            return VAL_NO_FILE_SELECTED;
        }
        auto [result, chosen] = fileAnswers_.front();
        fileAnswers_.pop_front();
        *path = chosen;
        return result;
    }

    // ---- printing ------------------------------------------------------------------
    int print(const model::Panel& p, int control, const std::string&, int scaleToPrintArea, int,
              int interactive, int areaHeight, int areaWidth, const std::string& header) override {
        // A declined interactive dialog returns -1 and records no job. A non-interactive print
        // always succeeds.
        if (interactive && !printDialogAnswer_) return -1;
        printJobs_.push_back({p.handle, control, scaleToPrintArea, areaHeight, areaWidth, header});
        return 0;
    }
    void waitCursor(bool on) override { waitCursor_ = on; }

    // ---- serial ---------------------------------------------------------------------
    bool listPorts(std::vector<SerialPortEntry>* ports) override {
        ports->clear();
        // Lines added with AddPort come first, in port-number order and leaving out gone ones,
        // then the system ports in the order added.
        for (const auto& [number, line] : lines_)
            if (line.listed && !line.gone) {
                SerialPortEntry e;
                e.label = line.label;
                e.number = number;
                e.device = line.device;
                ports->push_back(e);
            }
        ports->insert(ports->end(), systemPorts_.begin(), systemPorts_.end());
        return true;
    }
    // A device reached by path: one the system lists, or one that exists unlisted.
    bool deviceExists(const std::string& device) const {
        return std::any_of(systemPorts_.begin(), systemPorts_.end(),
                           [&](const SerialPortEntry& e) { return e.device == device; }) ||
               std::find(unlistedDevices_.begin(), unlistedDevices_.end(), device) !=
                   unlistedDevices_.end();
    }
    std::unique_ptr<SerialDevice> openSerial(int portNumber, const std::string& device, long, int,
                                             int, int, SerialOpenFailure* failure) override {
        auto it = lines_.find(portNumber);
        *failure = SerialOpenFailure::BusyOrGone;
        // A number unknown or not added with AddPort still opens when its device exists by path.
        // The line is created under that number. Anything else fails as BusyOrGone.
        if ((it == lines_.end() || !it->second.listed) && deviceExists(device))
            it = lines_.try_emplace(portNumber).first;  // its line, under the layer's number
        else if (it == lines_.end() || !it->second.listed) return nullptr;
        if (it->second.held || it->second.gone) return nullptr;
        if (it->second.denied) {
            *failure = SerialOpenFailure::NoPermission;
            return nullptr;
        }
        return std::make_unique<LineDevice>(portNumber);
    }
};

// Fails with -1 on a gone line. Otherwise every byte is taken at once: logged, added to unread and
// handed to the far end.
int LineDevice::write(const char* data, int count) {
    HeadlessFace& face = TheHeadless();
    Line& line = face.lines_[number_];
    if (line.gone) return -1;
    const std::string bytes(data, static_cast<std::size_t>(count));
    // Once the log holds 8192 writes, all but the newest 4096 are dropped before the new one is
    // appended.
    if (line.writes.size() >= 2 * kWritesKept)
        line.writes.erase(line.writes.begin(), line.writes.end() - kWritesKept);
    line.writes.push_back({face.now_, bytes});
    line.unread += bytes;
    auto farEnd = face.farEnds_.find(number_);
    if (farEnd != face.farEnds_.end() && farEnd->second) farEnd->second->Receive(bytes, face.now_);
    return count;
}

HeadlessFace& TheHeadless() {
    // A single instance created on first use. Use and reset clear it rather than replace it.
    static HeadlessFace face;
    return face;
}

// Dimmed or hidden controls are refused, as a user could not reach them.
model::Control* ActionTarget(int panel, int control) {
    model::Control* c = model::FindControl(panel, control);
    return c && !c->dimmed && c->visible ? c : nullptr;
}

// Returns -1 for an unknown control. Otherwise the event is posted and everything due at this
// instant runs before returning.
int PostAndRun(int panel, int control, int event, int data1 = 0) {
    if (!model::FindControl(panel, control)) return -1;
    core::PostControlEvent(panel, control, event, data1);
    RunDue();
    return 0;
}

}  // namespace

void Use(int year, int month, int day, int hour, int minute, double second) {
    HeadlessFace& face = TheHeadless();
    // The face is cleared and selected before the core state is reset. The local time is set last,
    // while now_ is 0.
    face.reset();
    SelectFace(&face);
    core::ResetEvents();
    core::ResetSerial();
    core::ResetFiles();
    core::ResetPrinting();
    face.setLocalTime(year, month, day, hour, minute, second);
}

void SetScreenSize(int height, int width) {
    TheHeadless().screenHeight_ = height;
    TheHeadless().screenWidth_ = width;
}

double Now() { return TheHeadless().now_; }
double LongestCallbackHold() { return core::LongestCallbackHold(); }
void ResetLongestCallbackHold() { core::ResetLongestCallbackHold(); }
void SetLocalTime(int year, int month, int day, int hour, int minute, double second) {
    TheHeadless().setLocalTime(year, month, day, hour, minute, second);
}
void Advance(double seconds) {
    HeadlessFace& face = TheHeadless();
    // A negative step counts as zero, so the clock never goes back.
    face.travel(face.now_ + std::max(seconds, 0.0), true, nullptr);
}
void RunPending() {
    // Lets far ends speak and runs due events at the current instant without moving the clock.
    TheHeadless().pollFarEnds();
    RunDue();
}

// ---- the user's actions ----------------------------------------------------------

int Commit(int panel, int control) {
    if (!ActionTarget(panel, control)) return -1;
    return PostAndRun(panel, control, EVENT_COMMIT);
}

// Stores the value as a user would enter it, tells the face the control changed, then commits. A
// refused value returns -1 with no event.
template <typename T>
int SetAndCommit(int panel, int control, const T& value) {
    if (!ActionTarget(panel, control)) return -1;
    model::Control* c = model::FindControl(panel, control);
    int stored;
    if constexpr (std::is_same_v<T, int>) stored = core::StoreInt(*c, value);
    else if constexpr (std::is_same_v<T, double>) stored = core::StoreDouble(*c, value);
    else stored = core::StoreText(*c, value);
    if (stored < 0) return -1;
    if (model::Panel* p = model::FindPanel(panel)) core::TheFace().controlChanged(*p, *c);
    return PostAndRun(panel, control, EVENT_COMMIT);
}

int CommitValue(int panel, int control, int value) { return SetAndCommit(panel, control, value); }
int CommitValue(int panel, int control, double value) {
    return SetAndCommit(panel, control, value);
}
int CommitValue(int panel, int control, const char* text) {
    // A null text commits an empty string.
    return SetAndCommit(panel, control, std::string(text ? text : ""));
}

// Has no dimmed or hidden check, unlike Commit, so it reaches any control that exists.
int RightClick(int panel, int control) { return PostAndRun(panel, control, EVENT_RIGHT_CLICK); }

int KeyPress(int panel, int control, int key) {
    if (!ActionTarget(panel, control)) return -1;
    core::UserSetFocus(panel, control);
    return PostAndRun(panel, control, EVENT_KEYPRESS, key);
}

int LostFocus(int panel, int control) {
    model::Panel* p = model::FindPanel(panel);
    if (!p) return -1;
    // Focus is cleared only when this control held it. The event is posted either way.
    if (p->activeControl == control) p->activeControl = 0;
    return PostAndRun(panel, control, EVENT_LOST_FOCUS);
}

int ClosePanel(int panel) {
    if (!model::FindPanel(panel)) return -1;
    core::PostPanelEvent(panel, EVENT_CLOSE);
    RunDue();
    return 0;
}

int SelectMenu(int panel, int menuItem) {
    model::Panel* p = model::FindPanel(panel);
    model::MenuItem* item = p ? model::FindMenuItem(p->menuBar, menuItem) : nullptr;
    // Refuses an unknown panel, an unknown item or a dimmed one.
    if (!item || item->dimmed) return -1;
    core::PostMenuEvent(panel, menuItem);
    RunDue();
    return 0;
}

int Focus(int panel, int control) {
    if (!ActionTarget(panel, control)) return -1;
    core::UserSetFocus(panel, control);
    return 0;
}

int HelpKey(int panel) {
    // Returns -1 when the core reports 0 for the request.
    if (core::UserAskedForHelp(panel) == 0) return -1;
    RunDue();
    return 0;
}

int ActiveControl(int panel) {
    model::Panel* p = model::FindPanel(panel);
    return p ? p->activeControl : -1;
}

// ---- popups -------------------------------------------------------------------------

void AnswerConfirm(int yesNo) { TheHeadless().confirmAnswers_.push_back(yesNo); }
void AnswerFileSelect(int result, const std::string& path) {
    TheHeadless().fileAnswers_.emplace_back(result, path);
}
const std::vector<Popup>& Popups() { return TheHeadless().popups_; }
void ClearPopups() { TheHeadless().popups_.clear(); }
const std::vector<std::string>& UnexpectedPopups() { return TheHeadless().unexpected_; }
void WhilePopupOpen(std::function<void()> action) { TheHeadless().whilePopup_ = std::move(action); }

void AnswerPrompt(const std::string& text, bool cancel) {
    TheHeadless().promptAnswers_.emplace_back(cancel, text);
}

// ---- serial line --------------------------------------------------------------------------

int AddPort(const std::string& label, int number, const std::string& device) {
    // An empty device name becomes "/dev/headless" followed by the number. The held, denied and
    // gone flags of an existing line stay as they were.
    Line& line = TheHeadless().lines_[number];
    line.label = label;
    line.device = device.empty() ? "/dev/headless" + std::to_string(number) : device;
    line.listed = true;
    return number;
}

void AddSystemPort(const std::string& device, const std::string& description,
                   const std::string& serialNumber) {
    // Removing first keeps one entry per device path, so re-adding updates it.
    RemoveSystemPort(device);
    SerialPortEntry e;
    e.device = device;
    e.description = description;
    e.serialNumber = serialNumber;
    TheHeadless().systemPorts_.push_back(e);
}

void RemoveSystemPort(const std::string& device) {
    auto& ports = TheHeadless().systemPorts_;
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [&](const SerialPortEntry& e) { return e.device == device; }),
                ports.end());
}

void AddUnlistedDevice(const std::string& device) {
    TheHeadless().unlistedDevices_.push_back(device);
}

void AttachFarEnd(int portNumber, FarEnd* farEnd) {
    // A null far end detaches the port.
    if (farEnd) TheHeadless().farEnds_[portNumber] = farEnd;
    else TheHeadless().farEnds_.erase(portNumber);
}

void SendToProgram(int portNumber, const std::string& bytes) {
    // Delivers at once, bypassing any far end. Nothing is delivered to a gone line, and no due
    // events run until the test lets them.
    if (TheHeadless().lines_[portNumber].gone) return;
    core::SerialBytesArrived(portNumber, bytes.data(), static_cast<int>(bytes.size()));
}

std::string TakeWritten(int portNumber) {
    // Returns the bytes written since the last call and empties the buffer. The Writes log is left
    // alone.
    return std::exchange(TheHeadless().lines_[portNumber].unread, std::string());
}

const std::vector<Write>& Writes(int portNumber) { return TheHeadless().lines_[portNumber].writes; }

void HoldPort(int portNumber, bool held) { TheHeadless().lines_[portNumber].held = held; }
void DenyPort(int portNumber, bool denied) { TheHeadless().lines_[portNumber].denied = denied; }

void VanishPort(int portNumber, bool gone) {
    TheHeadless().lines_[portNumber].gone = gone;
    // The core is told only when the port goes. Setting gone to false just lets the line be opened
    // again.
    if (gone) core::SerialDeviceLost(portNumber);
}

// Relies on GetInQLen giving a negative count for a port that is not open.
bool PortIsOpen(int portNumber) { return GetInQLen(portNumber) >= 0; }

// ---- files, printing, charts ------------------------------------------------------------------

void FailWritesFrom(int nthWrite) { core::FailFileWritesFrom(nthWrite); }

void AnswerPrintDialog(bool print) { TheHeadless().printDialogAnswer_ = print; }
const std::vector<PrintJob>& PrintJobs() { return TheHeadless().printJobs_; }
int WaitCursor() { return TheHeadless().waitCursor_; }
int QuitCalls() { return TheHeadless().quitCalls_; }

const std::vector<std::vector<double>>& ChartPoints(int panel, int control) {
    // Asking about a chart never plotted creates an empty log for it.
    return TheHeadless().charts_[{panel, control}].points;
}
int ChartClears(int panel, int control) { return TheHeadless().charts_[{panel, control}].clears; }

std::map<std::string, std::string>& StoredSettings() { return TheHeadless().settings_; }

}  // namespace headless
