// kelvara-cli: the Kelvara and its files from a shell (cli/cli.h).
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "cli/cli.h"
#include "platform/realtime/realtime.h"
#include "sim/timely_wakeups.h"

namespace {

using Handler = int (*)(const cli::Invocation&);

const std::map<std::string, Handler>& Commands() {
    static const std::map<std::string, Handler> commands = {
        {"ports", cli::Ports},   {"info", cli::Info},       {"set", cli::Set},
        {"clock", cli::Clock},   {"files", cli::Files},     {"new-file", cli::NewFile},
        {"upload", cli::Upload}, {"record", cli::Record},   {"analyze", cli::Analyze},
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

}  // namespace

int main(int argc, char** argv) {
    // The instrument's and the files' numbers are written with a point.
    std::setlocale(LC_NUMERIC, "C");
    cli::Invocation invocation;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(cli::HelpText("").c_str(), stdout);
            return cli::kDone;
        }
        if (option == "--version") {
            std::puts(cli::Version());
            return cli::kDone;
        }
        if (option == "--simulate") {
            invocation.simulate = true;
            continue;
        }
        return cli::UsageError("", "unknown option " + option);
    }
    if (i == argc) return cli::UsageError("", "no command given");
    invocation.command = argv[i++];
    const auto command = Commands().find(invocation.command);
    if (command == Commands().end())
        return cli::UsageError("", "unknown command '" + invocation.command + "'");
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(cli::HelpText(invocation.command).c_str(), stdout);
            return cli::kDone;
        }
        if (std::strcmp(argv[i], "--simulate") == 0) {
            invocation.simulate = true;
            continue;
        }
        invocation.words.push_back(argv[i]);
    }
    CatchSignals();
    // The upload is stop-and-wait: each block waits for this process to wake
    // up and answer, so a late wake-up on a busy machine costs throughput.
    // Best effort, as the simulator asks for its own paced writer.
    sim::AskForTimelyWakeUps();
    return command->second(invocation);
}
