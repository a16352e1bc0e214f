// The simulator on a real pseudo-terminal, in real time: the embedded
// simulator of `kelvara --simulate` and the line runner's hang-up. Waits are
// for conditions with generous time-outs, never fixed sleeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sim/embedded.h"
#include "sim/engine.h"
#include "sim/faults.h"
#include "sim/line_runner.h"
#include "sim/serial_line.h"
#include "sim/state.h"
#include "tests/pty_line.h"

namespace {

TEST(SimPty, EmbeddedSimulatorAnswersAndSurvivesAReopen) {
    const std::string path = StartEmbeddedSimulator();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(StartEmbeddedSimulator(), path);  // one at a time
    int fd = OpenRaw(path);
    ASSERT_GE(fd, 0);
    Write(fd, "RS\r\n");
    EXPECT_NE(ReadUntil(fd, "$RS,4\r").find("$RS,4\r"), std::string::npos);
    close(fd);
    // The program closes and reopens the same path.
    fd = OpenRaw(path);
    ASSERT_GE(fd, 0);
    Write(fd, "WZ,2\r\n");
    EXPECT_NE(ReadUntil(fd, "$WZ,2\r").find("$WZ,2\r"), std::string::npos);
    close(fd);
    StopEmbeddedSimulator();
    // Stopped and started again, it answers on its new line. (Whether the old
    // path is gone is not asked: a parallel test may get the same number.)
    const std::string again = StartEmbeddedSimulator();
    ASSERT_FALSE(again.empty());
    fd = OpenRaw(again);
    ASSERT_GE(fd, 0);
    Write(fd, "RS\r\n");
    EXPECT_NE(ReadUntil(fd, "$RS,4\r").find("$RS,4\r"), std::string::npos);
    close(fd);
    StopEmbeddedSimulator();
}

TEST(SimPty, HangupClosesTheLineAndReopensItAtTheLink) {
    sim::Config config;
    config.paced = true;
    sim::Engine engine(config);
    sim::SerialLine line;
    std::string error;
    ASSERT_TRUE(line.openPty(&error)) << error;
    const std::string link = testing::TempDir() + "kelvara-sim-link-" + std::to_string(getpid());
    ASSERT_TRUE(sim::PointLink(link, line.path(), &error)) << error;
    sim::RunnerOptions options;
    options.linkPath = link;
    std::atomic<bool> stop{false};
    int wake[2];
    ASSERT_EQ(pipe2(wake, O_NONBLOCK), 0);
    sim::LineRunner runner(engine, line, nullptr, options);
    // The fault is switched on before the runner starts: the engine is not
    // shared between threads while it runs.
    ASSERT_TRUE(sim::SetFault(engine.state().faults, "hangup=1"));
    int fd = OpenRaw(link);
    ASSERT_GE(fd, 0);
    std::thread thread([&] { runner.run(stop, wake[0]); });
    // The program sees the line go: a hang-up or an error on read.
    bool gone = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!gone && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & (POLLHUP | POLLERR))) gone = true;
    }
    EXPECT_TRUE(gone);
    close(fd);
    // The link comes back pointing at a working line.
    std::string answer;
    while (answer.find("$RS,4\r") == std::string::npos &&
           std::chrono::steady_clock::now() < end + std::chrono::seconds(20)) {
        fd = OpenRaw(link);
        if (fd < 0) {
            poll(nullptr, 0, 100);
            continue;
        }
        Write(fd, "RS\r\n");
        answer = ReadUntil(fd, "$RS,4\r", 2.0);
        close(fd);
    }
    EXPECT_NE(answer.find("$RS,4\r"), std::string::npos);
    stop.store(true);
    ASSERT_EQ(write(wake[1], "s", 1), 1);
    thread.join();
    unlink(link.c_str());
    close(wake[0]);
    close(wake[1]);
}

}  // namespace
