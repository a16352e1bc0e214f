// What the end-to-end link test and the pseudo-terminal benchmark share: the
// simulated instrument as a child process on a fixed link path, and running
// the program's event loop until a condition holds.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace link_e2e {

namespace fs = std::filesystem;

// The directory of the running executable (the build directory).
inline fs::path ExecutableDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The panel resource of the source tree (the build directory sits inside it),
// or the copy beside the executable.
inline std::string ResourcePath() {
    for (const auto& candidate : {ExecutableDir() / "../ui/Kelvara.uir", ExecutableDir() / "Kelvara.uir"})
        if (fs::exists(candidate)) return candidate.string();
    return "Kelvara.uir";
}

// Runs the program's event loop until the condition holds or `seconds` pass.
inline bool PumpUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000.0) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
    }
    return done();
}

// kelvara-sim on a pseudo-terminal reached through a fixed link path.
class SimulatorProcess {
public:
    SimulatorProcess() = default;
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;
    ~SimulatorProcess() { stop(); }
    void setPaths(const fs::path& program, const fs::path& linkPath, const fs::path& outputPath) {
        program_ = program;
        link_ = linkPath;
        output_ = outputPath;
    }

    bool start() {
        fs::remove(output_);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = open("/dev/null", O_RDONLY);
            if (out >= 0) dup2(out, STDOUT_FILENO);
            if (in >= 0) dup2(in, STDIN_FILENO);
            execl(program_.c_str(), program_.c_str(), "--link", link_.c_str(), "--rate", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return false;
        // The first line of its output is the device: the line is ready.
        return PumpUntil([&] { return FirstLineWritten() && fs::exists(link_); }, 30.0);
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

private:
    bool FirstLineWritten() const {
        std::ifstream in(output_);
        std::string line;
        return std::getline(in, line) && !line.empty() && !in.eof();
    }
    fs::path program_;
    fs::path link_;
    fs::path output_;
    pid_t pid_ = -1;
};

}  // namespace link_e2e
