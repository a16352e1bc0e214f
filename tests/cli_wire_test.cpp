// kelvara-cli against kelvara-sim over a pseudo-terminal, each subcommand
// compared with the panel doing the same thing on the headless face against
// the same simulated instrument: the commands on the wire must be the same,
// byte for byte, because both run the same callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "files/upload_state.h"
#include "tests/cli_support.h"
#include "tests/harness/harness.h"
#include "tests/sim_process.h"
#include "tests/temp_dir.h"

namespace {

// The clock both simulators start with (the harness's local time).
const char kClock[] = "2026-03-05T07:04:09";

// One row of the table. `cli.front()` is the subcommand: CliWire puts the device path right after
// it, then the remaining words. Any word that starts with "DIR/" is rewritten into the case's
// temporary directory.
struct WireCase {
    const char* action;
    std::vector<std::string> cli;  // the words after "kelvara-cli COMMAND DEVICE"
    // The same on the panel, by a user who waits for each answer; returns
    // once it is done.
    std::function<void(KelvaraHarness&, const std::string& dir)> panel;
};

// Lets virtual time pass in small steps until `done` (at most `seconds`).
bool AdvanceUntil(KelvaraHarness& h, const std::function<bool()>& done, double seconds = 20.0) {
    // `done` is checked before each 10 ms step, so a condition that already holds costs no virtual
    // time. With the default 20 s that is up to 2000 steps, and one last check after the final
    // step.
    for (double t = 0; t < seconds; t += 0.01) {
        if (done()) return true;
        h.advance(0.01);
    }
    return done();
}

// The control counts as confirmed once `confirmed` is no longer dimmed, which the panel takes as
// the instrument's answer. A failed commit ends only this helper, not the case.
void CommitAndAwait(KelvaraHarness& h, int control, int value, int confirmed) {
    ASSERT_GE(h.commit(control, value), 0);
    EXPECT_TRUE(AdvanceUntil(h, [&] { return !h.dimmed(confirmed); }));
}

void PressAndAwait(KelvaraHarness& h, int button, int confirmed) {
    ASSERT_GE(h.commit(button), 0);
    EXPECT_TRUE(AdvanceUntil(h, [&] { return !h.dimmed(confirmed); }));
}

// Splits on CR LF and drops any trailing piece without one; "A\r\nB\r\nC" gives {"A", "B"}.
std::vector<std::string> Commands(const std::string& wire) {
    std::vector<std::string> commands;
    std::size_t at = 0;
    for (std::size_t end; (end = wire.find("\r\n", at)) != std::string::npos; at = end + 2)
        commands.push_back(wire.substr(at, end - at));
    return commands;
}

// The clock command carries the second it was sent: compare its form only.
std::vector<std::string> Masked(std::vector<std::string> commands) {
    // Built once. Every digit of a "WT," command becomes 9, so "WT,12" and "WT,34" compare equal.
    static const std::regex digits("[0-9]");
    for (auto& c : commands)
        if (c.rfind("WT,", 0) == 0) c = std::regex_replace(c, digits, "9");
    return commands;
}

// The panel's side: a fresh harness attached to a simulator started at kClock. The wait ends once
// the configuration has been read with no reply outstanding, or the link is connected. Every byte
// written to the port is kept, the connection traffic included.
std::vector<std::string> PanelWire(const WireCase& c, const std::string& dir) {
    KelvaraHarness h;
    sim::Config config;
    config.clockStart = kClock;
    h.attachSimulator(config);
    h.openPort();
    EXPECT_TRUE(AdvanceUntil(h, [] {
        return (linkState == kLinkConfigurationRead && !awaitingReply) ||
               linkState == kLinkConnected;
    }));
    c.panel(h, dir);
    std::string wire;
    for (const auto& w : headless::Writes(KelvaraHarness::kPort)) wire += w.bytes;
    return Masked(Commands(wire));
}

// The CLI's side. The old log is removed first, so it holds only this run's commands.
std::vector<std::string> CliWire(const WireCase& c, const TempDir& dir) {
    const std::string log = dir.file("wire.log");
    std::filesystem::remove(log);
    SimProcess sim({"--no-pace", "--clock", kClock, "--log", log});
    // The simulator's first line of output is the device path handed to the CLI.
    const std::string device = sim.line();
    EXPECT_FALSE(device.empty()) << "kelvara-sim did not start";
    std::vector<std::string> args{c.cli.front(), device};
    args.insert(args.end(), c.cli.begin() + 1, c.cli.end());
    for (auto& a : args)
        if (a.rfind("DIR/", 0) == 0) a = dir.file(a.substr(4));
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << c.action << "\n" << run.err;
    // The log is read only after the simulator has been stopped.
    sim.stop();
    return Masked(WireLogCommands(log));
}

// A static table built on first call, shared by every run of the test.
const std::vector<WireCase>& Cases() {
    static const std::vector<WireCase> cases = {
        {"info",
         {"info"},
         [](KelvaraHarness& h, const std::string&) {
             PressAndAwait(h, PANEL_COMPCLOCK, PANEL_CLOCKDELTA);
         }},
        {"set rate and burst length",
         {"set", "rate=8", "burst-length=5"},
         [](KelvaraHarness& h, const std::string&) {
             CommitAndAwait(h, PANEL_SAMPLERATE, 8, PANEL_SAMPLERATE);
             CommitAndAwait(h, PANEL_BURSTLENGTH, 5, PANEL_BURSTLENGTH);
         }},
        {"set a sensor off, external sensors, time tag",
         {"set", "water-temperature=off", "external=2", "time-tag=off"},
         [](KelvaraHarness& h, const std::string&) {
             CommitAndAwait(h, PANEL_WATERTEMP, 0, PANEL_WATERTEMP);
             CommitAndAwait(h, PANEL_EXTPRESSURESENSORS, 2, PANEL_EXTPRESSURESENSORS);
             CommitAndAwait(h, PANEL_TIMETAG, 0, PANEL_TIMETAG);
         }},
        {"set outputs and Bluetooth power",
         {"set", "outputs=local,bluetooth", "bluetooth=off"},
         [](KelvaraHarness& h, const std::string&) {
             CommitAndAwait(h, PANEL_OUTPUTLOCAL, 1, PANEL_OUTPUTLOCAL);
             CommitAndAwait(h, PANEL_OUTPUTBLUE, 1, PANEL_OUTPUTBLUE);
             CommitAndAwait(h, PANEL_BLUEPOWER, 0, PANEL_BLUEPOWER);
         }},
        {"set the delayed start",
         {"set", "start=2026-04-10T09:30", "new-file=2"},
         [](KelvaraHarness& h, const std::string&) {
             // Typed into the fields, Enter in the last one typed, then the switch.
             SetCtrlVal(h.panel(), PANEL_STARTMONTH, 4);
             SetCtrlVal(h.panel(), PANEL_STARTDAY, 10);
             SetCtrlVal(h.panel(), PANEL_STARTHOUR, 9);
             SetCtrlVal(h.panel(), PANEL_STARTMINUTE, 30);
             PressAndAwait(h, PANEL_STARTMINUTE, PANEL_STARTMINUTE);
             CommitAndAwait(h, PANEL_FILESTARTTIME, 1, PANEL_FILESTARTTIME);
             CommitAndAwait(h, PANEL_NEWFILE, 2, PANEL_NEWFILE);
         }},
        {"clock sync",
         {"clock", "sync"},
         [](KelvaraHarness& h, const std::string&) {
             PressAndAwait(h, PANEL_SYNCTOPC, PANEL_SETYEAR);
         }},
        {"clock read",
         {"clock", "read"},
         [](KelvaraHarness& h, const std::string&) {
             PressAndAwait(h, PANEL_READCLOCK, PANEL_SETYEAR);
         }},
        {"clock compare",
         {"clock", "compare"},
         [](KelvaraHarness& h, const std::string&) {
             PressAndAwait(h, PANEL_COMPCLOCK, PANEL_CLOCKDELTA);
         }},
        {"files", {"files"}, [](KelvaraHarness&, const std::string&) {}},
        {"new-file",
         {"new-file"},
         [](KelvaraHarness& h, const std::string&) {
             PressAndAwait(h, PANEL_STARTNEWFILE, PANEL_STARTNEWFILE);
         }},
        {"upload",
         {"upload", "1", "-o", "DIR/up.csv"},
         [](KelvaraHarness& h, const std::string& dir) {
             // The dialog answer is queued before the commit that opens the dialog. The wait runs
             // until the upload file is open, then until it is closed again, allowing up to 120 s
             // for the transfer.
             headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, dir + "/panel.csv");
             SetCtrlVal(h.panel(), PANEL_UPLOADFILENUMBER, 1);
             ASSERT_GE(h.commit(PANEL_UPLOADFILE, 1), 0);
             EXPECT_TRUE(AdvanceUntil(h, [] { return upLoad.upLoadFileOpen != 0; }));
             EXPECT_TRUE(AdvanceUntil(
                 h, [] { return upLoad.upLoadFileOpen == 0; }, 120));
         }},
        {"record",
         {"record", "-o", "DIR/rec.csv", "--for", "1"},
         [](KelvaraHarness& h, const std::string& dir) {
             // Records for one second of virtual time, the panel's match for `--for 1`.
             headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, dir + "/panel-rec.csv");
             ASSERT_GE(h.menu(MENUBAR_FILE_SAVE), 0);
             h.advance(1.0);
             ASSERT_GE(h.menu(MENUBAR_FILE_STOP), 0);
         }},
    };
    return cases;
}

// The one table: action, the panel's wire, the CLI's wire.
TEST(CliEndToEnd, EverySubcommandPutsThePanelsCommandsOnTheWire) {
    // The CLI binary must sit beside the test executable; without it every case would fail with a
    // less clear message.
    ASSERT_TRUE(std::filesystem::exists(ExecutableDir() / "kelvara-cli")) << "build kelvara-cli";
    for (const WireCase& c : Cases()) {
        SCOPED_TRACE(c.action);
        // Each case gets its own directory, so the panel's and the CLI's files and the wire log
        // never mix across cases.
        TempDir dir("kelvara-cli-wire");
        const std::vector<std::string> panel = PanelWire(c, dir.path().string());
        const std::vector<std::string> cli = CliWire(c, dir);
        // Fewer than 22 commands means the panel never got through reading the configuration, so
        // the comparison below would prove nothing.
        ASSERT_GE(panel.size(), 22u) << "the panel did not read the configuration";
        EXPECT_EQ(cli, panel);
    }
}

}  // namespace
