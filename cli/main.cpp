// kelvara-cli: the Kelvara and its files from a shell (cli/cli.h).
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "cli/cli.h"
#include "cli/wire_trace.h"
#include "platform/realtime/realtime.h"
#include "sim/timely_wakeups.h"

namespace {

using Handler = int (*)(const cli::Invocation&);

const std::map<std::string, Handler>& Commands() {
    static const std::map<std::string, Handler> commands = {
        {"ports", cli::Ports},   {"info", cli::Info},     {"set", cli::Set},
        {"clock", cli::Clock},   {"files", cli::Files},   {"new-file", cli::NewFile},
        {"upload", cli::Upload}, {"record", cli::Record}, {"analyze", cli::Analyze},
        {"report", cli::Report},
    };
    return commands;
}

// Ctrl-C and a polite kill end the running command at its next turn, so the
// files it writes are closed complete.
void OnSignal(int) { realtime::Interrupt(); }

void CatchSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a waiting poll() returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool IsHelp(const char* word) {
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

// The options that may stand anywhere: true when `word` was one of them.
bool TakeCommonOption(const char* word, cli::Invocation* invocation, bool* quiet, bool* verbose) {
    if (std::strcmp(word, "--simulate") == 0) invocation->simulate = true;
    else if (std::strcmp(word, "--quiet") == 0 || std::strcmp(word, "-q") == 0) *quiet = true;
    else if (std::strcmp(word, "--verbose") == 0 || std::strcmp(word, "-v") == 0) *verbose = true;
    else return false;
    return true;
}

// `help` and `help COMMAND`.
int Help(int argc, char** argv, int i) {
    if (i == argc) {
        std::fputs(cli::HelpText("").c_str(), stdout);
        return cli::kDone;
    }
    if (i + 1 < argc)
        return cli::UsageError("help", std::string("unexpected '") + argv[i + 1] + "'");
    const std::string text = cli::HelpText(argv[i]);
    if (text.empty())
        return cli::UsageError("help", std::string("unknown command '") + argv[i] + "'");
    std::fputs(text.c_str(), stdout);
    return cli::kDone;
}

}  // namespace

int main(int argc, char** argv) {
    // The instrument's and the files' numbers are written with a point.
    std::setlocale(LC_NUMERIC, "C");
    cli::Invocation invocation;
    bool quiet = false, verbose = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (IsHelp(argv[i])) {
            std::fputs(cli::HelpText("").c_str(), stdout);
            return cli::kDone;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(cli::Version());
            return cli::kDone;
        }
        if (TakeCommonOption(argv[i], &invocation, &quiet, &verbose)) continue;
        return cli::UsageError("", std::string("unknown option ") + argv[i]);
    }
    if (i == argc) return cli::UsageError("", "no command given");
    invocation.command = argv[i++];
    if (invocation.command == "help") return Help(argc, argv, i);
    const auto command = Commands().find(invocation.command);
    if (command == Commands().end())
        return cli::UsageError("", "unknown command '" + invocation.command + "'");
    for (; i < argc; ++i) {
        if (IsHelp(argv[i])) {
            std::fputs(cli::HelpText(invocation.command).c_str(), stdout);
            return cli::kDone;
        }
        if (TakeCommonOption(argv[i], &invocation, &quiet, &verbose)) continue;
        invocation.words.push_back(argv[i]);
    }
    if (quiet && verbose) return cli::UsageError("", "--quiet and --verbose exclude each other");
    cli::SetTalk(quiet, verbose);
    cli::TraceWire();
    CatchSignals();
    // The upload is stop-and-wait: each block waits for this process to wake
    // up and answer, so a late wake-up on a busy machine costs throughput.
    // Best effort, as the simulator asks for its own paced writer.
    sim::AskForTimelyWakeUps();
    return command->second(invocation);
}
