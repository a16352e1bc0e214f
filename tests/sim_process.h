// kelvara-sim (beside the running executable, in the build directory) as a
// child process, as scripts use it: its options on the command line, console
// commands through its standard input, its standard output read line by line
// with a time-out. Shared by the simulator's command-line tests and the
// end-to-end tests and benchmarks of the Qt face.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/resource_path.h"

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        static std::string exe = (ExecutableDir() / "kelvara-sim").string();
        std::vector<char*> argv;
        argv.push_back(exe.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int inPipe[2], outPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(inPipe[0], 0);
            dup2(outPipe[1], 1);
            close(inPipe[1]);
            close(outPipe[0]);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        in_ = inPipe[1];
        out_ = outPipe[0];
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Writes `text` to its standard input; false when not all of it went.
    bool say(const std::string& text) {
        return in_ >= 0 && write(in_, text.data(), text.size()) == ssize_t(text.size());
    }
    // The next line of standard output without its line end ("" after
    // `seconds` without one).
    std::string line(double seconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (buffered_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
            if (!readMore()) break;
        const size_t at = buffered_.find('\n');
        if (at == std::string::npos) return "";
        std::string l = buffered_.substr(0, at);
        buffered_.erase(0, at + 1);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        return l;
    }
    // Everything up to the end of standard output (at most 20 s).
    std::string rest() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
            if (!readMore()) break;
        return buffered_;
    }
    // Exit status after SIGTERM, -2 when it did not exit by itself, or -1
    // when it does not end within 20 s.
    int terminate() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            poll(nullptr, 0, 100);
        }
        return -1;
    }
    // Kills it at once (SIGKILL), as a crash would: its line hangs up with no
    // goodbye.
    void killNow() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Ends it (its line hangs up) and waits until it has gone: 20 s for its
    // own clean end, then it is killed.
    void stop() {
        if (pid_ > 0 && terminate() == -1) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (in_ >= 0) close(in_);
        in_ = -1;
        if (out_ >= 0) close(out_);
        out_ = -1;
    }

private:
    // Waits up to 100 ms for standard output and keeps what came; false once
    // it has ended.
    bool readMore() {
        if (out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) return true;
        char buf[512];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        buffered_.append(buf, size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
};
