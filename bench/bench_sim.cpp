// Benchmarks of the simulated instrument, in real time against a
// pseudo-terminal:
//   1. the stream at 32 Hz with 4 devices, paced: CPU share of the thread that
//      runs the simulator (goal: under 2 % of a core);
//   2. a paced upload, acknowledged at once by the reader: bytes per second
//      within blocks and over the whole transfer (goal: within 2 % of
//      115200 baud 8N1, 11,520 bytes/s, within blocks).
// Also the engine alone on a virtual clock: CPU per simulated hour of stream.
// Run: build/bench_sim [seconds of stream, default 3]
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "sim/engine.h"
#include "sim/line_runner.h"
#include "sim/serial_line.h"
#include "sim/state.h"
#include "sim/wire_log.h"
#include "sim/wire_queue.h"

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ThreadCpu(pthread_t thread) {
    clockid_t id;
    if (pthread_getcpuclockid(thread, &id) != 0) return 0.0;
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int OpenRaw(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// Runs `engine` on a pseudo-terminal on a thread of its own while `client`
// works the slave side; returns the runner thread's CPU seconds.
template <typename Client>
double RunOnPty(sim::Engine& engine, Client client, const std::string& logPath = "") {
    sim::SerialLine line;
    std::string error;
    if (!line.openPty(&error)) {
        std::fprintf(stderr, "pty: %s\n", error.c_str());
        std::exit(1);
    }
    std::atomic<bool> stop{false};
    int wake[2];
    if (pipe2(wake, O_NONBLOCK) != 0) std::exit(1);
    sim::WireLog log;
    if (!logPath.empty()) log.open(logPath, nullptr);
    sim::LineRunner runner(engine, line, &log, sim::RunnerOptions{});
    const int fd = OpenRaw(line.path());
    std::thread thread([&] { runner.run(stop, wake[0]); });
    const double cpu0 = ThreadCpu(thread.native_handle());
    client(fd);
    const double cpu = ThreadCpu(thread.native_handle()) - cpu0;
    stop.store(true);
    [[maybe_unused]] ssize_t n = write(wake[1], "s", 1);
    thread.join();
    close(fd);
    close(wake[0]);
    close(wake[1]);
    return cpu;
}

void StreamBenchmark(double seconds) {
    sim::Config c;
    c.paced = true;
    c.sampleRate = 32;
    c.externalSensors = 1;  // pressure, sensor temperature, water temperature, one external
    c.outputLocal = true;
    sim::Engine engine(c);
    size_t bytes = 0, periods = 0;
    double wall = 0.0;
    const double cpu = RunOnPty(engine, [&](int fd) {
        const double start = Now();
        std::string tail;
        while (Now() - start < seconds) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) continue;
            bytes += size_t(n);
            tail.append(buf, size_t(n));
            size_t at;
            while ((at = tail.find("D1,C0,32\r")) != std::string::npos) {
                ++periods;
                tail.erase(0, at + 9);
            }
            if (tail.size() > 64) tail.erase(0, tail.size() - 16);
        }
        wall = Now() - start;
    });
    std::printf(
        "stream 32 Hz x 4 devices, paced, %.1f s: %zu sample periods (%.1f/s), %.0f bytes/s\n",
        wall, periods, periods / wall, bytes / wall);
    std::printf("  simulator thread CPU: %.3f s = %.2f %% of a core (goal < 2 %%) %s\n", cpu,
                100.0 * cpu / wall, cpu / wall < 0.02 ? "PASS" : "FAIL");
}

// From the simulator's wire log: each block's bytes over the time from the
// acknowledgement read (RX) to the block's last byte handed to the line (TX).
double SenderRate(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0.0;
    char line[4096];
    double lastRx = -1.0, bytes = 0.0, seconds = 0.0, blockBytes = 0.0;
    while (std::fgets(line, sizeof line, f)) {
        double t = 0.0;
        char tag[4] = {};
        int at = 0;
        if (std::sscanf(line, "%lf %3s %n", &t, tag, &at) < 2) continue;
        std::string text(line + at);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (std::string(tag) == "RX") {
            lastRx = t;
            blockBytes = 0.0;
        }
        if (std::string(tag) != "TX" || lastRx < 0.0) continue;
        // Unescape the length: each \xHH is one byte, \\ one. A line that does
        // not end the block ended at a CR inside it.
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++i, ++n)
            if (text[i] == '\\') i += text[i + 1] == 'x' ? 3 : 1;
        const bool end = !text.empty() && text.back() == '!';
        blockBytes += double(n) + (end ? 0.0 : 1.0);
        if (end && text != "$E2!") {
            bytes += blockBytes;
            seconds += t - lastRx;
            lastRx = -1.0;
        }
    }
    std::fclose(f);
    return seconds > 0.0 ? bytes / seconds : 0.0;
}

void UploadBenchmark(size_t blocks) {
    char logPath[] = "/tmp/bench_sim_XXXXXX";
    const int logFd = mkstemp(logPath);
    if (logFd >= 0) close(logFd);
    sim::Config c;
    c.paced = true;
    sim::Engine engine(c);
    std::string file;
    for (int i = 0; file.size() < blocks * 512; ++i)
        file += "D1,C1,+1.0" + std::to_string(1000 + i % 9000) + "\r\n";
    file.resize(blocks * 512);
    engine.state().flash.closed[1] = file;
    double withinBytes = 0.0, withinSeconds = 0.0, total = 0.0;
    size_t received = 0;
    bool complete = false;
    RunOnPty(
        engine,
        [&](int fd) {
            const double start = Now();
            [[maybe_unused]] ssize_t w = write(fd, "OF,2,0001\r\n", 11);
            std::string block;
            double first = 0.0;
            while (Now() - start < 30.0 && !complete) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 100) <= 0) continue;
                char buf[1024];
                const ssize_t n = read(fd, buf, sizeof buf);
                const double t = Now();
                for (ssize_t i = 0; i < n; ++i) {
                    if (block.empty()) first = t;
                    block += buf[i];
                    if (buf[i] != '!') continue;
                    received += block.size();
                    if (block == "$E2!") {
                        complete = true;
                        break;
                    }
                    // The bytes after the first arrived over t - first.
                    withinBytes += double(block.size() - 1);
                    withinSeconds += t - first;
                    block.clear();
                    w = write(fd, "of,2\r\n", 6);
                }
            }
            total = Now() - start;
        },
        logPath);
    const double sender = SenderRate(logPath);
    if (!std::getenv("BENCH_SIM_KEEP_LOG")) unlink(logPath);
    const double within = withinBytes / withinSeconds;
    const double deviation = 100.0 * (sender - sim::kWireBytesPerSecond) / sim::kWireBytesPerSecond;
    std::printf("paced upload of %zu blocks (%zu bytes on the wire)%s\n", blocks, received,
                complete ? "" : " INCOMPLETE");
    std::printf(
        "  sender, acknowledgement read to block's last byte written: %.0f bytes/s, %+.2f %% from "
        "11,520"
        " (goal within 2 %%) %s\n",
        sender, deviation, complete && std::abs(deviation) < 2.0 ? "PASS" : "FAIL");
    std::printf(
        "  reader, first to last byte of each block as read: %.0f bytes/s (%+.2f %%; includes the\n"
        "    reader's own wake-up delays on a loaded machine)\n",
        within, 100.0 * (within - sim::kWireBytesPerSecond) / sim::kWireBytesPerSecond);
    std::printf(
        "  whole transfer with acknowledgements: %.0f bytes/s in %.2f s (%.2f %% of the wire "
        "rate)\n",
        received / total, total, 100.0 * received / total / sim::kWireBytesPerSecond);
}

void EngineBenchmark() {
    sim::Config c;
    c.sampleRate = 32;
    c.externalSensors = 1;
    c.outputLocal = true;
    sim::Engine engine(c);
    const double start = Now();
    size_t bytes = 0;
    const double hour = 3600.0;
    for (double t = 0.0; t <= hour; t += 0.1) bytes += engine.poll(t).size();
    const double cpu = Now() - start;
    std::printf(
        "engine alone, one simulated hour at 32 Hz x 4 devices: %.3f s CPU (%.4f %% of real time), "
        "%zu bytes\n",
        cpu, 100.0 * cpu / hour, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    EngineBenchmark();
    StreamBenchmark(seconds > 0 ? seconds : 3.0);
    UploadBenchmark(40);
    return 0;
}
