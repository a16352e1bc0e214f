// kelvara-cli against kelvara-sim when the instrument or the program says
// no: each refusal exits with 1 and one line naming the device and the
// setting, and what the instrument took is left as it is. (The rules between
// settings and the values no instrument takes: cli_scripting_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli_support.h"
#include "tests/sim_process.h"
#include "tests/temp_dir.h"

namespace {

struct Refusal {
    const char* what;
    std::vector<std::string> sim;  // kelvara-sim's options
    std::vector<std::string> cli;  // the words after "kelvara-cli COMMAND DEVICE"
    const char* says;
};

TEST(CliEndToEnd, RefusalsExitWithOneAndNameTheSetting) {
    const Refusal cases[] = {
        {"the instrument echoes its old value",
         {"--fault", "refuse"},
         {"set", "rate=8"},
         "rate=8 Hz: the instrument did not take it"},
        {"over the device budget (the program's own rule)",
         {"--rate", "32"},
         {"set", "external=15"},
         "nothing written: 18 devices at 32 Hz: The total number of Devices"},
        {"no echo at all", {"--fault", "drop=1"}, {"info"}, "the instrument does not answer"},
        {"the set clock refused", {"--fault", "refuse"}, {"clock", "sync"}, "clock sync:"},
        {"upload while an output streams",
         {"--stream"},
         {"upload", "1", "-o", "DIR/f.csv"},
         "upload of file 1: "},
        {"upload at a rate above 8 Hz",
         {"--rate", "16"},
         {"upload", "1", "-o", "DIR/f.csv"},
         "upload of file 1: "},
        {"upload of the active file",
         {},
         {"upload", "4", "-o", "DIR/f.csv"},
         "upload of file 4: not a closed file on the card (closed files: 1 to 3)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("kelvara-cli-refusal");
        std::vector<std::string> simArgs{"--no-pace"};
        simArgs.insert(simArgs.end(), c.sim.begin(), c.sim.end());
        SimProcess sim(simArgs);
        const std::string device = sim.line();
        std::vector<std::string> args{c.cli.front(), device};
        for (auto it = c.cli.begin() + 1; it != c.cli.end(); ++it)
            args.push_back(*it == "DIR/f.csv" ? dir.file("f.csv") : *it);
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err.rfind("kelvara-cli: " + device + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
