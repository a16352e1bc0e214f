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

// One line on standard error: "kelvara-cli: <what>: <why>".
void Error(const std::string& what, const std::string& why);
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
