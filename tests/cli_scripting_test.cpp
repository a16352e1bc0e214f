// kelvara-cli as a script meets it, against kelvara-sim: `set` all or
// nothing and in any order, destinations checked before anything is sent,
// data on standard output and the rest on standard error, typed JSON, and
// the shell completion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/engine.h"
#include "sim/flash_card.h"
#include "tests/cli_support.h"
#include "tests/sim_process.h"
#include "tests/temp_dir.h"

namespace {

// The same start is given to every simulator these tests launch and to CardFile below, so the card
// file a simulator builds from its clock matches the expected copy.
const char kClock[] = "2026-03-05T07:04:09";

// The settings written (commands "W.." but the link's own "WZ" echo test,
// and the outputs "O." but the size request "OI"), in order.
std::vector<std::string> Writes(const std::string& log) {
    // Filters the received commands in log order; for example "WZ", "RS", "WS,8", "OI", "WX,5"
    // give "WS,8" and "WX,5".
    std::vector<std::string> writes;
    // The empty check comes first so c[0] is never read on an empty command.
    for (const std::string& c : WireLogCommands(log))
        if (!c.empty() &&
            ((c[0] == 'W' && c.rfind("WZ", 0) != 0) || (c[0] == 'O' && c.rfind("OI", 0) != 0)))
            writes.push_back(c);
    return writes;
}

// Returns the index of the first match, or commands.size() when the command is absent, which is
// how the tests spell "not written".
std::size_t Position(const std::vector<std::string>& commands, const std::string& command) {
    return std::find(commands.begin(), commands.end(), command) - commands.begin();
}

// The CLI's result together with what the simulator logged: `writes` filtered by Writes,
// `commands` everything received, both read after the simulator has stopped.
struct SimRun {
    CliRun run;
    std::vector<std::string> writes;
    std::vector<std::string> commands;
};

// Starts kelvara-sim with `simArgs`, runs kelvara-cli COMMAND DEVICE REST...
SimRun AgainstSim(const TempDir& dir, std::vector<std::string> simArgs,
                  const std::vector<std::string>& cli) {
    // The log is removed first so only this run's commands are read, even when one TempDir serves
    // several runs, as in the upload test that calls this three times.
    const std::string log = dir.file("wire.log");
    std::filesystem::remove(log);
    // The fixed options go in front of the caller's, so {"--rate", "32"} becomes --no-pace --clock
    // kClock --log LOG --rate 32.
    simArgs.insert(simArgs.begin(), {"--no-pace", "--clock", kClock, "--log", log});
    SimProcess sim(simArgs);
    // The device path the simulator prints is put in as the second word, giving "kelvara-cli
    // COMMAND DEVICE REST...".
    std::vector<std::string> args{cli.front(), sim.line()};
    args.insert(args.end(), cli.begin() + 1, cli.end());
    SimRun result;
    result.run = RunCli(args);
    // The simulator is stopped before its log is read, so the log is read once the simulator no
    // longer writes to it.
    sim.stop();
    result.writes = Writes(log);
    result.commands = WireLogCommands(log);
    return result;
}

// Shadows the global CardFile inside this namespace and fixes its clock to kClock.
std::string CardFile(int number) { return ::CardFile(number, kClock); }

// Counts newline characters, so a one-line message ending in "\n" gives 1 and a message without a
// final newline gives 0.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A shell command's exit status and standard output.
std::pair<int, std::string> Shell(const std::string& command) {
    std::string out;
    // The command runs under /bin/sh with its standard output piped here; standard error is not
    // captured.
    FILE* pipe = popen(command.c_str(), "r");
    // When popen fails the status is -1 and the output empty, which no expectation here accepts as
    // success.
    if (!pipe) return {-1, out};
    char buffer[4096];
    // Reads until fread returns 0, at end of output or on a read error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal rather than an exit reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CliEndToEnd, SetRefusesAWholeRequestThatBreaksARuleAndWritesNothing) {
    // The device counts in the expected messages are three more than external= (5 gives 8, 2 gives
    // 5), and each count times the rate is over the 128 the message names: 8 × 32 = 256, 5 × 32 =
    // 160. The second case sends only external=2, so the check must use the rate the instrument
    // already holds. In the start case the minute equals the simulator's clock minute, which the
    // CLI treats as not ahead.
    struct Case {
        const char* rule;
        std::vector<std::string> sim;
        std::vector<std::string> set;
        const char* says;
    } cases[] = {
        {"rate and device budget",
         {},
         {"rate=32", "external=5"},
         "nothing written: 8 devices at 32 Hz: The total number of Devices selected times the "
         "Sample Rate must be equal to or less than 128"},
        {"the budget at the rate the instrument holds",
         {"--rate", "32"},
         {"external=2"},
         "nothing written: 5 devices at 32 Hz"},
        {"burst length and interval",
         {},
         {"burst-length=60"},
         "nothing written: a burst of 60 min every 60 min: a burst ends at least one minute"},
        {"burst interval shortened under the length",
         {"--burst", "20,60"},
         {"burst-interval=15"},
         "nothing written: a burst of 20 min every 15 min"},
        {"start time and clock",
         {},
         {"start=2026-03-05T07:04", "time-tag=off"},
         "nothing written: the start time 2026-03-05T07:04 is not ahead of the instrument's clock "
         "(2026-03-05T07:04:"},
        {"a port not fitted",
         {},
         {"outputs=local,shore"},
         "nothing written: outputs shore=on: not available on this instrument (not fitted)"},
    };
    // Each case gets its own TempDir and simulator, so no log or setting carries over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TempDir dir("kelvara-cli-set");
        std::vector<std::string> cli{"set"};
        cli.insert(cli.end(), c.set.begin(), c.set.end());
        const SimRun r = AgainstSim(dir, c.sim, cli);
        EXPECT_EQ(r.run.status, 1) << r.run.err;
        EXPECT_NE(r.run.err.find(c.says), std::string::npos) << r.run.err;
        EXPECT_EQ(Lines(r.run.err), 1) << r.run.err;
        // The streamed front() is evaluated only when the expectation fails, that is when writes
        // is not empty.
        EXPECT_TRUE(r.writes.empty()) << r.writes.front();
    }
}

TEST(CliEndToEnd, SetWritesInAnOrderThatKeepsEveryRule) {
    // In each case the requested order would break a rule if written as given, so the CLI must
    // reorder. From burst 0,10 (length, interval), writing length 20 first would give 20 min every
    // 10, so the interval goes first. From 30,60, interval 20 first would give 30 every 20. At 32
    // Hz, external=5 first would give 8 × 32 = 256 over 128, while rate 8 first gives 64. With 10
    // external, rate 16 first would give 13 × 16 = 208, while external 2 first gives 5 × 16 = 80.
    struct Case {
        const char* what;
        std::vector<std::string> sim;
        std::vector<std::string> set;
        const char* first;  // must be written before
        const char* then;
    } cases[] = {
        {"a longer burst in a longer interval",
         {"--burst", "0,10"},
         {"burst-length=20", "burst-interval=60"},
         "WI,60",
         "WL,20"},
        {"the same the other way round",
         {"--burst", "0,10"},
         {"burst-interval=60", "burst-length=20"},
         "WI,60",
         "WL,20"},
        {"a shorter interval after a shorter burst",
         {"--burst", "30,60"},
         {"burst-interval=20", "burst-length=10"},
         "WL,10",
         "WI,20"},
        {"more sensors at a lower rate",
         {"--rate", "32"},
         {"external=5", "rate=8"},
         "WS,8",
         "WX,5"},
        {"a higher rate with fewer sensors",
         {"--external", "10"},
         {"rate=16", "external=2"},
         "WX,2",
         "WS,16"},
        {"the start time before the switch",
         {},
         {"start=2026-04-10T09:30"},
         "WQ,26-04-10T09:30",
         "WR,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("kelvara-cli-set");
        std::vector<std::string> cli{"set"};
        cli.insert(cli.end(), c.set.begin(), c.set.end());
        const SimRun r = AgainstSim(dir, c.sim, cli);
        EXPECT_EQ(r.run.status, 0) << r.run.err;
        // A successful set prints nothing on standard output.
        EXPECT_TRUE(r.run.out.empty()) << r.run.out;
        // Both positions are size() when missing, so the two ASSERT lines keep EXPECT_LT from
        // comparing two absent writes; an ASSERT failure returns from the whole test and skips the
        // remaining cases.
        const std::size_t first = Position(r.writes, c.first), then = Position(r.writes, c.then);
        ASSERT_LT(first, r.writes.size()) << c.first << " not written";
        ASSERT_LT(then, r.writes.size()) << c.then << " not written";
        EXPECT_LT(first, then);
    }
}

TEST(CliEndToEnd, SetNamesWhatWasWrittenWhenTheInstrumentRefusesMidWay) {
    TempDir dir("kelvara-cli-set");
    // The panel holds intervals to 10080 minutes; this instrument takes 9999 at most.
    const SimRun r =
        AgainstSim(dir, {}, {"set", "time-tag=off", "burst-interval=10000", "new-file=2"});
    // 10000 passes the CLI's own range check (the usage test accepts up to 10080), so the refusal
    // comes from the simulator after time-tag=off has already gone out.
    EXPECT_EQ(r.run.status, 1);
    EXPECT_NE(r.run.err.find("burst-interval=10000 min: the instrument did not take it"),
              std::string::npos)
        << r.run.err;
    // The message lists what was written and what was not in request order, with the refused
    // setting first among those not written.
    EXPECT_NE(
        r.run.err.find("; written: time-tag=off; not written: burst-interval=10000, new-file=2\n"),
        std::string::npos)
        << r.run.err;
    EXPECT_EQ(Lines(r.run.err), 1) << r.run.err;
    // WG,2 must be among the writes and WF,2 must not: nothing of the request is sent after the
    // refused setting.
    EXPECT_LT(Position(r.writes, "WG,2"), r.writes.size());
    EXPECT_EQ(Position(r.writes, "WF,2"), r.writes.size()) << "nothing after the refusal";
}

TEST(CliEndToEnd, InfoJsonIsTypedForScripts) {
    TempDir dir("kelvara-cli-info");
    const SimRun r = AgainstSim(dir, {}, {"info", "--json"});
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    { std::ofstream(dir.file("info.json")) << r.run.out; }
    // The ofstream in the block above is destroyed, and so flushed and closed, before jq reads the
    // file. jq -e exits 0 only when the expression's last output is true, so any field of the
    // wrong type or value makes the status nonzero. output_shore is expected null because
    // shore_fitted is false.
    const auto [status, out] = Shell(
        "jq -e '(.sample_rate_hz | type) == \"number\" and (.battery_v | type) == \"number\" and "
        "(.clock_minus_computer_s | type) == \"number\" and .time_tag == true and "
        ".output_local == false and .shore_fitted == false and .output_shore == null and "
        ".device != null' " +
        dir.file("info.json"));
    EXPECT_EQ(status, 0) << out << "\n" << r.run.out;
}

// An instrument that reports a value the panel cannot hold: kelvara-sim
// behind a pseudo-terminal of the test's own that rewrites one reply line.
class RewritingLine {
public:
    // The CLI opens path_, the slave side of a new pseudo-terminal, while the relay talks to the
    // simulator's own device. That device is put in raw mode so the bytes pass unaltered, and the
    // thread starts last, once both descriptors are set.
    RewritingLine(const std::string& simDevice, std::string from, std::string to)
        : from_(std::move(from)), to_(std::move(to)) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        path_ = ptsname(master_);
        termios raw{};
        sim_ = open(simDevice.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(sim_, &raw);
        cfmakeraw(&raw);
        tcsetattr(sim_, TCSANOW, &raw);
        relay_ = std::thread([this] { Relay(); });
    }
    // stop_ is set and the thread joined before the descriptors are closed, so the relay never
    // reads or writes a closed descriptor.
    ~RewritingLine() {
        stop_ = true;
        relay_.join();
        close(master_);
        close(sim_);
    }
    const std::string& path() const { return path_; }

private:
    // Bytes from the CLI go to the simulator unchanged. Bytes from the simulator collect in
    // `pending`, where each whole "FROM\r" is replaced by "TO\r" before being passed on.
    void Relay() {
        std::string pending;  // from the instrument, the end held back while it may
                              // be the start of the line to rewrite
        const std::string from = from_ + "\r", to = to_ + "\r";
        while (!stop_) {
            pollfd p[2] = {{master_, POLLIN, 0}, {sim_, POLLIN, 0}};
            const int ready = poll(p, 2, 20);
            char buffer[4096];
            if (ready > 0 && (p[0].revents & POLLIN)) {
                const ssize_t n = read(master_, buffer, sizeof buffer);
                // A short or failed write to the simulator ends the relay.
                if (n > 0 && write(sim_, buffer, std::size_t(n)) != n) return;
            }
            if (ready > 0 && (p[1].revents & POLLIN)) {
                const ssize_t n = read(sim_, buffer, sizeof buffer);
                // End of file or an error on the simulator's side ends the relay.
                if (n <= 0) return;
                pending.append(buffer, std::size_t(n));
            }
            // The search restarts from the front after each replacement; this ends here because
            // "$RS,999\r" holds no "$RS,4\r".
            for (std::size_t at; (at = pending.find(from)) != std::string::npos;)
                pending.replace(at, from.size(), to);
            // Quiet for a moment: nothing more of a line is coming.
            const std::size_t keep = ready > 0 ? std::min(pending.size(), from.size()) : 0;
            const std::size_t flush = pending.size() - keep;
            if (flush > 0 && write(master_, pending.data(), flush) < 0) {
                // kelvara-cli has not opened its side yet: the bytes are dropped.
            }
            // Only the bytes handed to write are dropped from pending; the tail held back stays.
            pending.erase(0, flush);
            const bool input = ready > 0 && ((p[0].revents | p[1].revents) & POLLIN);
            // A hung-up side (kelvara-cli not started yet) polls ready at once.
            if (!input) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // from_ and to_ are kept without the "\r" the relay adds, so only a whole reply line matches:
    // "$RS,4\r" does and "$RS,42\r" does not.
    std::string from_, to_, path_;
    int master_ = -1, sim_ = -1;
    // Atomic because the test thread sets it while the relay thread reads it.
    std::atomic<bool> stop_{false};
    std::thread relay_;
};

// The rewrite makes the instrument report 999, which is not one of the rates the CLI accepts (1,
// 2, 4, 8, 16 or 32). In JSON the value then appears as a string instead of a number, with a
// warning on standard error, and the text form shows the instrument's text.
TEST(CliEndToEnd, InfoShowsAValueThePanelCannotHoldAsTheInstrumentsTextWithAWarning) {
    SimProcess sim({"--no-pace", "--clock", kClock});
    RewritingLine line(sim.line(), "$RS,4", "$RS,999");
    const CliRun json = RunCli({"info", line.path(), "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"sample_rate_hz\": \"999\""), std::string::npos) << json.out;
    EXPECT_NE(json.err.find("the instrument reports Sample rate (Hz) as '999', which the panel "
                            "cannot hold"),
              std::string::npos)
        << json.err;
    const CliRun text = RunCli({"info", line.path()});
    EXPECT_NE(text.out.find("Sample rate (Hz):          999\n"), std::string::npos) << text.out;
}

// A destination error names the output path, not the device, which shows the path is checked
// before the port is opened.
TEST(CliUsage, UploadChecksItsDestinationBeforeOpeningThePort) {
    TempDir dir("kelvara-cli-dest");
    std::ofstream(dir.file("plain")) << "x";
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* what;
        std::string output;
        std::string says;
    } cases[] = {
        {"a missing folder", dir.file("missing/f.csv"), "No such file or directory"},
        {"a directory", dir.file("folder"), "Is a directory"},
        {"a file for a folder", dir.file("plain/f.csv"), "Not a directory"},
        {"a name with a newline", dir.file("new\nline/f.csv"), "No such file or directory"},
    };
    // The device does not exist: had the port been opened first, the error
    // would name the device.
    const std::string device = "/dev/kelvara-no-such-device";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = RunCli({"upload", device, "1", "-o", c.output}, 30);
        EXPECT_EQ(run.status, 1);
        std::string shown = c.output;
        // The expected message shows a newline in the path as the two characters "\n", so the
        // error stays on one line.
        if (const auto at = shown.find('\n'); at != std::string::npos) shown.replace(at, 1, "\\n");
        EXPECT_EQ(run.err, "kelvara-cli: " + shown + ": " + c.says + "\n");
    }
    if (geteuid() != 0) {  // root may write anywhere
        std::filesystem::create_directory(dir.file("locked"));
        // Read and search rights without write, so creating a file inside fails; root ignores
        // this, which is why the check is skipped for it.
        std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        const CliRun run = RunCli({"upload", device, "1", "-o", dir.file("locked/f.csv")}, 30);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    }
}

TEST(CliEndToEnd, UploadStreamsToStandardOutputAndTalksOnlyOnStandardError) {
    TempDir dir("kelvara-cli-stdout");
    // "-o -" sends the copy to standard output, where it must be alone, with the status line on
    // standard error.
    const SimRun r = AgainstSim(dir, {}, {"upload", "1", "-o", "-"});
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(r.run.out, CardFile(1)) << "the copy alone on standard output";
    EXPECT_NE(r.run.err.find("bytes to standard output"), std::string::npos) << r.run.err;

    const SimRun quiet = AgainstSim(dir, {}, {"upload", "1", "-o", dir.file("q.csv"), "-q"});
    EXPECT_EQ(quiet.run.status, 0) << quiet.run.err;
    EXPECT_EQ(quiet.run.err, "") << "--quiet: no status line";
    EXPECT_EQ(Slurp(dir.file("q.csv")), CardFile(1));

    // --verbose traces the exchange on standard error, "> " for what was sent and "< " for the
    // reply, while standard output carries only the data.
    const SimRun verbose = AgainstSim(dir, {}, {"files", "--verbose"});
    EXPECT_EQ(verbose.run.status, 0) << verbose.run.err;
    EXPECT_EQ(verbose.run.out, "4\n") << "the data alone on standard output";
    EXPECT_NE(verbose.run.err.find("kelvara-cli: > RS\n"), std::string::npos) << verbose.run.err;
    EXPECT_NE(verbose.run.err.find("kelvara-cli: < $RS,4\n"), std::string::npos) << verbose.run.err;
}

TEST(CliUsage, ValuesNoInstrumentTakesAreUsageErrorsBeforeAnyPortIsOpened) {
    // The device does not exist: opening it would end with 1, not 2.
    const std::string device = "/dev/kelvara-no-such-device";
    struct Case {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"rate=7"}, "set: rate: 7 Hz is not one of 1, 2, 4, 8, 16 or 32"},
        {{"external=-1"}, "set: external: -1 is outside 0 to 15"},
        {{"new-file=400"}, "set: new-file: 400 is outside 0 to 365"},
        {{"burst-interval=0"}, "set: burst-interval: 0 is outside 1 to 10080"},
        {{"start=2026-13-45T99:99"},
         "set: start: 2026-13-45T99:99 is not a date and time the start fields hold"},
        {{"start=2026-02-30T10:00"}, "set: start: 2026-02-30T10:00 is not a date and time"},
        {{"rate=8", "time-tag=on", "rate=4"}, "set: rate is given twice"},
        {{"outputs=local", "outputs=off"}, "set: outputs is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        std::vector<std::string> args{"set", device};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const CliRun run = RunCli(args, 30);
        EXPECT_EQ(run.status, 2);
        // rfind at position 0 tests that standard error begins with the expected text.
        EXPECT_EQ(run.err.rfind(std::string("kelvara-cli: ") + c.says, 0), 0u) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
}

TEST(CliUsage, HelpInEveryFormAndTheSimulatorsVersion) {
    const std::string main = RunCli({"--help"}, 30).out;
    EXPECT_EQ(RunCli({"-h"}, 30).out, main);
    EXPECT_EQ(RunCli({"help"}, 30).out, main);
    const CliRun set = RunCli({"set", "--help"}, 30);
    EXPECT_EQ(RunCli({"set", "-h"}, 30).out, set.out);
    EXPECT_EQ(RunCli({"help", "set"}, 30).out, set.out);
    const CliRun unknown = RunCli({"help", "fly"}, 30);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'fly'"), std::string::npos) << unknown.err;
    // --quiet and --verbose together are a usage error, exit status 2.
    EXPECT_EQ(RunCli({"--quiet", "--verbose", "files", "/dev/null"}, 30).status, 2);

    // With --version the simulator's first line is its version, not a device path.
    SimProcess sim({"--version"});
    EXPECT_EQ(sim.line(), "kelvara-sim 1.0.0");
}

TEST(CliUsage, BashCompletionOffersCommandsOptionsAndSettings) {
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is not installed (scripts/install-deps.sh)";
    const std::string script =
        std::string(KELVARA_SOURCE_DIR) + "/packaging/kelvara-cli.bash-completion";
    // Loads bash-completion and the packaged script, sets the words and the index of the word
    // being completed (kelvara-cli is word 0), calls _kelvara_cli, and prints each candidate on
    // its own line; bash's errors are discarded and the exit status ignored.
    const auto complete = [&](const std::string& words, int cword) {
        return Shell("bash -c 'source /usr/share/bash-completion/bash_completion; source " +
                     script + "; COMP_WORDS=(" + words + "); COMP_CWORD=" + std::to_string(cword) +
                     "; COMP_LINE=\"" + words +
                     "\"; COMP_POINT=${#COMP_LINE}; _kelvara_cli; "
                     "printf \"%s\\n\" \"${COMPREPLY[@]}\"' 2>/dev/null")
            .second;
    };
    EXPECT_EQ(complete("kelvara-cli up", 1), "upload\n");
    EXPECT_EQ(complete("kelvara-cli set /dev/ttyUSB0 burst-i", 3), "burst-interval=\n");
    // bash puts in what follows the "=".
    EXPECT_EQ(complete("kelvara-cli set /dev/ttyUSB0 rate=1", 3), "1\n16\n");
    EXPECT_EQ(complete("kelvara-cli clock /dev/ttyUSB0 s", 3), "sync\n");
    EXPECT_EQ(complete("kelvara-cli info /dev/ttyUSB0 --j", 3), "--json\n");
    EXPECT_EQ(complete("kelvara-cli help rec", 2), "record\n");
}

}  // namespace
