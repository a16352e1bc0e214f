// build/kelvara-sim as scripts use it: the device path on the first line of
// standard output, --link, --log, --fault, stdin commands, a clean end on
// SIGTERM, and --help naming every option. Skipped when the simulator has not
// been built. Waits are for conditions with generous time-outs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/pty_line.h"
#include "tests/sim_process.h"

namespace {

const std::string kSim = std::string(KELVARA_BUILD_DIR) + "/kelvara-sim";

// Writes a command and reads until `wanted` has arrived, for at most 3 s.
std::string Ask(int fd, const std::string& command, const std::string& wanted) {
    Write(fd, command);
    return ReadUntil(fd, wanted, 3.0);
}

TEST(SimCli, ScriptsFindTheLineTheLinkTheLogAndACleanEnd) {
    if (access(kSim.c_str(), X_OK) != 0) GTEST_SKIP() << kSim << " not built";
    const std::string dir = testing::TempDir();
    const std::string link = dir + "kvsim-link-" + std::to_string(getpid());
    const std::string log = dir + "kvsim-log-" + std::to_string(getpid());
    SimProcess sim({"--link", link, "--log", log, "--no-pace", "--fault", "drop=2"});
    const std::string path = sim.line();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << "first line: " << path;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(path, target);

    const int fd = OpenRaw(link);
    ASSERT_GE(fd, 0);
    EXPECT_NE(Ask(fd, "RS\r\n", "$RS,4\r").find("$RS,4\r"), std::string::npos);
    EXPECT_EQ(Ask(fd, "RS\r\n", "$RS,4\r"), "");  // the second reply is dropped
    ASSERT_TRUE(sim.say("clear drop\n"));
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
    SimProcess sim({"--help"});
    const std::string all = sim.rest();
    for (const char* option :
         {"--link", "--device", "--no-pace", "--log", "--fault", "--help", "silence", "drop=N",
          "error=N", "badblock", "stall", "noise", "longline", "refuse", "hangup"})
        EXPECT_NE(all.find(option), std::string::npos) << option;
}

}  // namespace
