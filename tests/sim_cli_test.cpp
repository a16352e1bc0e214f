// build/kelvara-sim as scripts use it: the device path on the first line of
// standard output, --link, --log, --fault, stdin commands, a clean end on
// SIGTERM, and --help naming every option. Skipped when the simulator has not
// been built. Waits are for conditions with generous time-outs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSim = std::string(KELVARA_BUILD_DIR) + "/kelvara-sim";

struct Child {
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string buffered;

    explicit Child(std::vector<std::string> args) {
        int inPipe[2], outPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(inPipe[0], 0);
            dup2(outPipe[1], 1);
            close(inPipe[1]);
            close(outPipe[0]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kSim.c_str()));
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(kSim.c_str(), argv.data());
            _exit(127);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        in = inPipe[1];
        out = outPipe[0];
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (in >= 0) close(in);
        if (out >= 0) close(out);
    }
    // The next line of standard output ("" after 20 s without one).
    std::string line() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (buffered.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) break;
            buffered.append(buf, size_t(n));
        }
        const size_t at = buffered.find('\n');
        if (at == std::string::npos) return "";
        std::string l = buffered.substr(0, at);
        buffered.erase(0, at + 1);
        return l;
    }
    // Everything up to the end of standard output.
    std::string rest() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) break;
            buffered.append(buf, size_t(n));
        }
        return buffered;
    }
    void say(const std::string& text) { ASSERT_EQ(write(in, text.data(), text.size()), ssize_t(text.size())); }
    // Exit status after SIGTERM, or -1 when it does not end within 20 s.
    int terminate() {
        kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            poll(nullptr, 0, 100);
        }
        return -1;
    }
};

std::string Ask(int fd, const std::string& command, const std::string& wanted) {
    EXPECT_EQ(write(fd, command.data(), command.size()), ssize_t(command.size()));
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) got.append(buf, size_t(n));
    }
    return got;
}

TEST(SimCli, ScriptsFindTheLineTheLinkTheLogAndACleanEnd) {
    if (access(kSim.c_str(), X_OK) != 0) GTEST_SKIP() << kSim << " not built";
    const std::string dir = testing::TempDir();
    const std::string link = dir + "kvsim-link-" + std::to_string(getpid());
    const std::string log = dir + "kvsim-log-" + std::to_string(getpid());
    Child sim({"--link", link, "--log", log, "--no-pace", "--fault", "drop=2"});
    const std::string path = sim.line();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << "first line: " << path;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(path, target);

    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    EXPECT_NE(Ask(fd, "RS\r\n", "$RS,4\r").find("$RS,4\r"), std::string::npos);
    EXPECT_EQ(Ask(fd, "RS\r\n", "$RS,4\r"), "");  // the second reply is dropped
    sim.say("clear drop\n");
    EXPECT_EQ(sim.line(), "faults: none");
    EXPECT_NE(Ask(fd, "RS\r\n", "$RS,4\r").find("$RS,4\r"), std::string::npos);
    close(fd);

    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "link left behind";
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" RX RS\n"), std::string::npos);
    EXPECT_NE(text.str().find(" TX $RS,4\n"), std::string::npos);
    EXPECT_NE(text.str().find(" -- console: clear drop\n"), std::string::npos);
    unlink(log.c_str());
}

TEST(SimCli, HelpNamesEveryOption) {
    if (access(kSim.c_str(), X_OK) != 0) GTEST_SKIP() << kSim << " not built";
    Child sim({"--help"});
    const std::string all = sim.rest();
    for (const char* option : {"--link", "--device", "--no-pace", "--log", "--fault", "--help", "silence", "drop=N",
                               "error=N", "badblock", "stall", "noise", "longline", "refuse", "hangup"})
        EXPECT_NE(all.find(option), std::string::npos) << option;
}

}  // namespace
