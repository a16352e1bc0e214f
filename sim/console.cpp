/*
 * Carries out the simulator's console commands. ConsoleCommand reads a verb and at most one
 * argument, acts on the engine's State and fills `answer`. Only quit or exit return false, and an
 * empty line returns true with no text. The fault and clear commands pass their argument to
 * SetFault or ClearFault and answer with the faults now in force or with the error. Status formats
 * the settings, clock, outputs, active file and sea values at time `now`.
 */
#include "sim/console.h"

#include <cstdio>
#include <sstream>

#include "sim/state.h"

namespace sim {

const char* ConsoleHelp() {
    return "  fault NAME[=VALUE]   switch a fault on\n"
           "  clear NAME | all     switch a fault off\n"
           "  faults               list the faults in force\n"
           "  status               settings, clock, outputs, files and the sea\n"
           "  help                 this list\n"
           "  quit                 end the simulator\n";
}

namespace {

std::string Status(const State& s, double now) {
    std::ostringstream out;
    out << "clock " << FormatIso(s.clockAt(now)) << ", " << s.sampleRate << " Hz, burst "
        << s.burstLength << "/" << s.burstInterval << " min, devices " << s.deviceCount() << "\n"
        << "outputs local " << s.outputLocal << " bluetooth " << s.outputBluetooth << " shore "
        << s.outputShore << ", uploading " << s.uploading << ", line "
        << (s.lineClosed ? "closed" : "open") << "\n"
        << "active file " << s.flash.activeNumber << " (" << s.flash.active.size() << " bytes), "
        << s.samplePeriods << " sample periods, " << s.bytesQueued << " bytes sent\n";
    char sea[160];
    std::snprintf(sea, sizeof sea, "sea: eta %+.3f m, depth over sensor %.3f m, battery %.2f V\n",
                  s.etaAt(now), s.depthAt(now), s.batteryAt(now));
    out << sea << "faults: " << DescribeFaults(s.faults) << "\n";
    return out.str();
}

}  // namespace

bool ConsoleCommand(Engine& engine, const std::string& line, double now, std::string& answer) {
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb >> arg;
    State& s = engine.state();
    std::string error;
    // Cleared first so that an empty line leaves no stale text behind.
    answer.clear();
    if (verb.empty()) return true;
    if (verb == "quit" || verb == "exit") return false;
    if (verb == "fault") {
        answer = SetFault(s.faults, arg, &error) ? "faults: " + DescribeFaults(s.faults) + "\n"
                                                 : error + "\n";
    } else if (verb == "clear") {
        answer = ClearFault(s.faults, arg, &error) ? "faults: " + DescribeFaults(s.faults) + "\n"
                                                   : error + "\n";
    } else if (verb == "faults") {
        answer = "faults: " + DescribeFaults(s.faults) + "\n";
    } else if (verb == "status") {
        answer = Status(s, now);
    } else if (verb == "help") {
        // Help adds the list of fault names after the command list.
        answer = std::string(ConsoleHelp()) + "faults:\n" + FaultHelp();
    } else {
        answer = "unknown command '" + verb + "' (try help)\n";
    }
    return true;
}

}  // namespace sim
