/*
 * Reads a path to its end in 256 KiB chunks through the caller's callbacks. It checks the stop
 * request before every read, so a silent pipe or an endless device can still be cut short.
 * ReadInput opens the path without blocking, rejects directories, and switches regular files back
 * to blocking reads; any other input is polled for at most 100 ms before each read. Each chunk
 * goes to the chunk callback. Descriptor closes the file on every return path.
 */
#include "analysis/file_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace analysis {

namespace {

constexpr size_t kChunk = 256 << 10;
constexpr int kWaitMs =
    100;  // the longest wait on a pipe or device between two looks at the stop request

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool Stopped(const InputCalls& calls) { return calls.stop && calls.stop(); }

}  // namespace

InputOutcome ReadInput(const std::string& path, const InputCalls& calls) {
    InputOutcome out;
    auto unreadable = [&](const std::string& message) {
        out.end = InputEnd::Unreadable;
        out.message = message;
        return out;
    };
    if (Stopped(calls)) {
        out.end = InputEnd::Stopped;
        return out;
    }
    // Non-blocking: opening a pipe that nobody writes to yet must not hang.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return unreadable("cannot open " + path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return unreadable("cannot read " + path + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return unreadable(path + " is a directory, not a file");
    const bool regular = S_ISREG(st.st_mode);
    const long long size = regular ? (long long)st.st_size : 0;
    // Only a regular file goes back to blocking reads. Pipes and devices stay non-blocking, so a
    // read after poll cannot hang, and EAGAIN from them is retried.
    if (regular) ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    std::vector<char> chunk(kChunk);
    for (;;) {
        if (Stopped(calls)) {
            out.end = InputEnd::Stopped;
            return out;
        }
        if (!regular) {
            pollfd p{fd.get(), POLLIN, 0};
            const int ready = ::poll(&p, 1, kWaitMs);
            // A timeout or a signal loops back to the stop check, which is what bounds the wait
            // for a stop request.
            if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
            if (ready < 0)
                return unreadable("reading " + path + " failed: " + std::strerror(errno));
        }
        const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return unreadable("reading " + path + " failed: " + std::strerror(errno));
        }
        if (got == 0) break;
        out.bytes += got;
        if (calls.chunk) calls.chunk(chunk.data(), size_t(got));
        // size is taken when the file is opened, so a file that grows past it reports 1.0 from
        // then on. An empty file, or any input that is not a regular file, reports no progress.
        if (calls.progress && size > 0)
            calls.progress(std::min(1.0, double(out.bytes) / double(size)));
    }
    return out;
}

}  // namespace analysis
