// kelvara-cli: the instrument and its files from a shell. Each subcommand
// parses its words, drives the program's own callbacks on the real-time face
// of the platform layer and prints; nothing here speaks the instrument's
// protocol itself.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit codes of every subcommand.
enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2 };

// What the command line says beyond the subcommand's name.
struct Invocation {
    std::string command;             // "info", "set", ...
    std::vector<std::string> words;  // the subcommand's own words, in order
    bool simulate = false;           // --simulate: no DEVICE word; the built-in simulator
};

// --quiet: no status lines or progress; --verbose: the wire's lines as well.
// Both on standard error, which carries everything but the data.
void SetTalk(bool quiet, bool verbose);
bool Quiet();
bool Verbose();

// A name or text on one line: control characters escaped (\n, \t, \x1b), so
// every message stays one line whatever a file or device is called.
std::string Escaped(const std::string& text);
// One line on standard error: "kelvara-cli: <what>: <why>" (escaped).
void Error(const std::string& what, const std::string& why);
// A status line on standard error, "kelvara-cli: <text>", unless --quiet.
void Status(const std::string& text);
// A usage error: the line, the subcommand's usage line and a hint; returns kUsage.
int UsageError(const std::string& command, const std::string& why);
// The subcommand's help text (empty for an unknown subcommand).
std::string HelpText(const std::string& command);
const char* Version();

// ---- the subcommands -------------------------------------------------------------
int Ports(const Invocation&);
int Info(const Invocation&);
int Set(const Invocation&);
int Clock(const Invocation&);
int Files(const Invocation&);
int NewFile(const Invocation&);
int Upload(const Invocation&);
int Record(const Invocation&);
int Analyze(const Invocation&);
int Report(const Invocation&);

}  // namespace cli
