// kelvara-cli (beside the running executable) as a child process, as a
// script runs it: its exit status, standard output and standard error, with
// generous time-outs and no fixed sleeps; and the commands kelvara-sim's
// wire log says it received.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/flash_card.h"
#include "tests/resource_path.h"

struct CliRun {
    int status = -1;  // exit status; -1 when it did not end in time
    std::string out, err;
};

class CliProcess {
public:
    explicit CliProcess(std::vector<std::string> args) {
        static std::string exe = (ExecutableDir() / "kelvara-cli").string();
        std::vector<char*> argv{exe.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~CliProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void signal(int number) {
        if (pid_ > 0) kill(pid_, number);
    }
    // Reads its output until `condition` holds or it has ended or `seconds`
    // have passed; true when the condition held.
    bool waitFor(const std::function<bool()>& condition, double seconds = 60.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            if (!pump(50)) return condition();
        }
        return condition();
    }
    // Waits for its end (at most `seconds`).
    CliRun finish(double seconds = 120.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && pump(100)) {
        }
        int status = 0;
        for (int i = 0; pid_ > 0 && i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid_ = -1;
                break;
            }
            poll(nullptr, 0, 50);
        }
        return run_;
    }
    const CliRun& sofar() const { return run_; }

private:
    // Reads what its pipes hold (up to `ms` of waiting); false once both ended.
    bool pump(int ms) {
        pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (out_ < 0 && err_ < 0) return false;
        if (poll(p, 2, ms) <= 0) return true;
        bool open = false;
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out_ : err_;
            if (fd < 0) continue;
            if (p[i].revents) {
                char buf[4096];
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0) (i == 0 ? run_.out : run_.err).append(buf, size_t(n));
                else {
                    close(fd);
                    fd = -1;
                    continue;
                }
            }
            open = true;
        }
        return open;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    CliRun run_;
};

inline CliRun RunCli(std::vector<std::string> args, double seconds = 120.0) {
    CliProcess p(std::move(args));
    return p.finish(seconds);
}

// The commands kelvara-sim's wire log (--log) holds, in order.
inline std::vector<std::string> WireLogCommands(const std::string& logPath) {
    std::vector<std::string> commands;
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) {
        const auto at = line.find(" RX ");
        if (at != std::string::npos) commands.push_back(line.substr(at + 4));
    }
    return commands;
}

// The lines kelvara-sim's wire log says it sent that begin with `prefix`.
inline std::vector<std::string> WireLogSent(const std::string& logPath, const std::string& prefix) {
    std::vector<std::string> sent;
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) {
        const auto at = line.find(" TX ");
        if (at != std::string::npos && line.compare(at + 4, prefix.size(), prefix) == 0)
            sent.push_back(line.substr(at + 4));
    }
    return sent;
}

// A file's bytes ("" when it cannot be read).
inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

// File `number` of the flash card of a simulator whose clock starts at `clock`.
inline std::string CardFile(int number, const char* clock) {
    sim::Config config;
    config.clockStart = clock;
    sim::Engine engine(config);
    engine.poll(0.0);
    const std::string* file = sim::FindFile(engine.state(), number);
    return file ? *file : std::string();
}
