/*
 * Drives the engine against real time on a serial line. Each pass of run() first closes or reopens
 * the line to match the engine's lineClosed flag. It then appends what the engine polls out to
 * pending_ and writes as much as the line takes. Finally it sleeps in ppoll() until the engine's
 * next event, line input, the wake descriptor or the console. Bytes read from the line and console
 * commands go to the engine stamped with the time measured after the wait. Every time given to the
 * engine is seconds since construction on the steady clock, so changes to the system clock do not
 * move it.
 */
#include "sim/line_runner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>

#include "sim/console.h"
#include "sim/state.h"
#include "sim/timely_wakeups.h"

namespace sim {

namespace {

// The buffer is trimmed after each flush, so with 70,000 bytes left the oldest 4,464 are dropped
// and the newest 65,536 kept.
constexpr size_t kMaxPending = 64 * 1024;  // beyond this the line overruns
constexpr double kLongestWait = 0.25;      // s: stop flags and hang-ups are seen this often
constexpr double kShortestWait = 0.0005;   // s: paced bytes leave in small bursts

// Monotonic nanoseconds; now() subtracts the value taken at construction so the runner's time
// starts near zero.
long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// startNs_ is taken here, so now() counts from the runner's construction, not from the start of
// run().
LineRunner::LineRunner(Engine& engine, SerialLine& line, WireLog* log, RunnerOptions options)
    : engine_(engine), line_(line), log_(log), options_(std::move(options)), startNs_(SteadyNs()) {}

// For example, 1,500,000,000 ns after construction gives 1.5 s.
double LineRunner::now() const { return double(SteadyNs() - startNs_) * 1e-9; }

// Pending bytes are dropped because they were due on the line being closed; onLineMoved gets an
// empty path, which main prints as "line closed".
void LineRunner::closeLine(double t) {
    line_.close();
    pending_.clear();
    if (log_) log_->note("line closed (hang-up)", t);
    if (options_.onLineMoved) options_.onLineMoved("");
}

// At most one try per second: nextReopenTry_ is moved one second ahead before trying, so run() can
// call this every pass without reopening the device in a tight loop.
void LineRunner::reopenLine(double t) {
    if (t < nextReopenTry_) return;
    nextReopenTry_ = t + 1.0;
    std::string error;
    // A failed open discards the error text; the next try waits for nextReopenTry_.
    const bool ok =
        options_.pty ? line_.openPty(&error) : line_.openDevice(options_.devicePath, &error);
    if (!ok) return;
    // The result of pointing the link is not checked; the line counts as open either way.
    if (!options_.linkPath.empty()) PointLink(options_.linkPath, line_.path(), &error);
    if (log_) log_->note("line open at " + line_.path(), t);
    if (options_.onLineMoved) options_.onLineMoved(line_.path());
}

// With the line closed, due bytes are thrown away rather than kept for a later reopen.
void LineRunner::flush(double t) {
    if (!line_.isOpen()) {
        pending_.clear();
        return;
    }
    while (!pending_.empty()) {
        // A partial write erases only the bytes taken and loops to offer the rest.
        const ssize_t n = ::write(line_.fd(), pending_.data(), pending_.size());
        if (n > 0) {
            if (log_) log_->sent(pending_.substr(0, size_t(n)), t);
            pending_.erase(0, size_t(n));
            continue;
        }
        // EINTR retries; a zero return or any other error ends the loop with the unsent bytes kept
        // for the next pass.
        if (n < 0 && errno == EINTR) continue;
        break;  // full (nobody reads): the rest waits
    }
    // A line nobody reads overruns: the oldest bytes are lost.
    if (pending_.size() > kMaxPending) pending_.erase(0, pending_.size() - kMaxPending);
}

// Reads in 4 KiB chunks until read returns no bytes, handing each chunk to the engine in arrival
// order, all stamped with the same time t.
void LineRunner::readLine(double t) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(line_.fd(), buf, sizeof buf);
        if (n > 0) {
            const std::string bytes(buf, size_t(n));
            if (log_) log_->received(bytes, t);
            engine_.receive(bytes, t);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // drained (EAGAIN), or nobody at the far end (EIO)
    }
}

// Returns false only when a console command asks to stop; end of input or a hard error stops
// watching the console by setting consoleFd to -1, and the run goes on.
bool LineRunner::readConsole(double t) {
    char buf[1024];
    const ssize_t n = ::read(options_.consoleFd, buf, sizeof buf);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) options_.consoleFd = -1;  // stdin ended
        return true;
    }
    // A partial line stays in console_ until its newline arrives, so a command split across reads
    // runs once, whole.
    console_.append(buf, size_t(n));
    size_t end;
    while ((end = console_.find('\n')) != std::string::npos) {
        const std::string command = console_.substr(0, end);
        console_.erase(0, end + 1);
        std::string answer;
        if (log_ && !command.empty()) log_->note("console: " + command, t);
        // Complete lines run in order; the answer of a command that ends the run is still passed
        // on before returning.
        const bool goOn = ConsoleCommand(engine_, command, t, answer);
        if (!answer.empty() && options_.onConsoleAnswer) options_.onConsoleAnswer(answer);
        if (!goOn) return false;
    }
    return true;
}

// Each pass waits for the engine's next event, capped at 0.25 s, at 10 ms while bytes are pending
// and at 0.1 s while the line is closed, and never less than 0.5 ms.
void LineRunner::run(const std::atomic<bool>& stop, int wakeFd) {
    AskForTimelyWakeUps();
    while (!stop.load()) {
        double t = now();
        // Opening and closing follow the engine's lineClosed flag each pass, so a hang-up fault
        // takes effect within one wait.
        const bool closed = engine_.state().lineClosed;
        if (closed && line_.isOpen()) closeLine(t);
        if (!closed && !line_.isOpen()) reopenLine(t);

        // New bytes go behind any still pending, so their order on the line is kept.
        pending_ += engine_.poll(t);
        flush(t);

        // Example: an event 0.004 s away with nothing pending waits 0.004 s; 3 s away with the
        // line closed waits 0.1 s; an event already past waits the 0.0005 s floor.
        double wait = std::min(kLongestWait, engine_.nextEventTime(t) - t);
        if (!pending_.empty()) wait = std::min(wait, 0.01);
        if (!line_.isOpen()) wait = std::min(wait, 0.1);
        wait = std::max(wait, kShortestWait);
        // The last paced bytes of a burst leave on time, not up to a
        // shortest wait late.
        const double idle = engine_.state().wireIdleAt - t;
        // This may go below kShortestWait: an idle time 0.0002 s away gives a 0.2 ms wait.
        if (idle > 0.0 && idle < wait) wait = idle;

        pollfd fds[3];
        int n = 0;
        int lineAt = -1, wakeAt = -1, consoleAt = -1;
        if (line_.isOpen()) {
            lineAt = n;
            // POLLOUT is asked for only while bytes wait, so a writable but idle line does not
            // wake the loop.
            fds[n++] = {line_.fd(), short(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
        }
        if (wakeFd >= 0) {
            wakeAt = n;
            fds[n++] = {wakeFd, POLLIN, 0};
        }
        if (options_.consoleFd >= 0) {
            consoleAt = n;
            fds[n++] = {options_.consoleFd, POLLIN, 0};
        }
        timespec ts;
        // Splits the wait into whole seconds and nanoseconds: 0.2505 s gives 0 s and 250,500,000
        // ns.
        ts.tv_sec = static_cast<time_t>(wait);
        ts.tv_nsec = static_cast<long>((wait - double(ts.tv_sec)) * 1e9);
        const int ready = ppoll(fds, nfds_t(n), &ts, nullptr);
        if (ready <= 0) continue;  // time-out, or a signal: look at the flags again
        // Time is read again after the wait so received bytes carry their arrival time, not the
        // time the wait began.
        t = now();
        if (lineAt >= 0 && (fds[lineAt].revents & POLLIN)) readLine(t);
        if (lineAt >= 0 && (fds[lineAt].revents & POLLHUP) && !(fds[lineAt].revents & POLLIN)) {
            // Nobody at the far end of a device: do not spin on the hang-up.
            timespec pause{0, 50 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        // POLLHUP on the console also reaches readConsole, whose zero-byte read then stops
        // watching it.
        if (consoleAt >= 0 && (fds[consoleAt].revents & (POLLIN | POLLHUP)) && !readConsole(t))
            return;
        // The pipe is emptied so it does not stay readable and cut every later wait short.
        if (wakeAt >= 0 && (fds[wakeAt].revents & POLLIN)) {
            char drain[64];
            while (::read(wakeFd, drain, sizeof drain) > 0) {
            }
        }
    }
}

}  // namespace sim
