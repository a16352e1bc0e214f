/*
 * Turns fault switches written as "NAME" or "NAME=VALUE" into a Faults record, clears them by
 * name, and writes the faults in force back in the same words. SetFault and ClearFault report an
 * unknown name or bad value through an optional error string, and a failed SetFault leaves the
 * record as it was, since each field is written only after its value parses. DescribeFaults and
 * FaultHelp give the text the fronts print.
 */
#include "sim/faults.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// Accepts a whole decimal number from minimum to 1000000 with nothing after it; strtol skips
// leading blanks and takes a sign, so " 5" and "+5" pass while "5 " and "5x" fail.
bool ParseInt(const std::string& text, int minimum, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < minimum || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The negated comparison rejects NaN as well as negatives, and "inf" fails the upper bound.
    if (*end != '\0' || !(v >= 0.0) || v > 1e6) return false;
    out = v;
    return true;
}

// Always returns false, so callers can return its result directly.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

bool SetFault(Faults& f, const std::string& setting, std::string* error) {
    // Without '=' the whole setting is the name and the default value applies; "drop=" with an
    // empty value fails, because hasValue is true and ParseInt rejects empty text.
    const size_t eq = setting.find('=');
    const std::string name = setting.substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? setting.substr(eq + 1) : std::string();
    const std::string bad = "bad value for fault " + name + ": '" + value + "'";
    if (name == "silence") {
        f.silence = true;
    } else if (name == "refuse") {
        f.refuse = true;
    } else if (name == "drop" || name == "error" || name == "noise" || name == "longline") {
        int n = 1;
        if (hasValue && !ParseInt(value, 1, n)) return Fail(error, bad);
        (name == "drop"    ? f.dropEvery
         : name == "error" ? f.errorEvery
         : name == "noise" ? f.noiseEvery
                           : f.longLineEvery) = n;
    } else if (name == "badblock") {
        std::set<int> blocks;
        // Alone, badblock means block 1; the list replaces any earlier one, and "2,,3" fails on
        // its empty item.
        std::stringstream in(hasValue ? value : std::string("1"));
        std::string item;
        while (std::getline(in, item, ',')) {
            int b = 0;
            if (!ParseInt(item, 1, b)) return Fail(error, bad);
            blocks.insert(b);
        }
        if (blocks.empty()) return Fail(error, bad);
        f.badBlocks = blocks;
    } else if (name == "badblock-repeat") {
        // These two need a value; without one the empty text fails to parse and the field keeps
        // its value.
        if (!ParseInt(value, 1, f.badBlockRepeat)) return Fail(error, bad);
    } else if (name == "stall") {
        // The default hold is 5 seconds; stall=0 is accepted but holds nothing, because the engine
        // stalls only for a positive time.
        double s = 5.0;
        if (hasValue && !ParseSeconds(value, s)) return Fail(error, bad);
        f.stallSeconds = s;
    } else if (name == "stall-block") {
        if (!ParseInt(value, 1, f.stallBlock)) return Fail(error, bad);
    } else if (name == "hangup") {
        // The default 0 leaves the line closed until the fault is cleared.
        double s = 0.0;
        if (hasValue && !ParseSeconds(value, s)) return Fail(error, bad);
        f.hangup = true;
        f.hangupSeconds = s;
    } else {
        return Fail(error, "unknown fault '" + name + "'");
    }
    return true;
}

bool ClearFault(Faults& f, const std::string& name, std::string* error) {
    // none holds the defaults; "all" restores every field, and each other name resets only its
    // own, so clearing stall keeps stall-block and clearing hangup keeps hangupSeconds.
    const Faults none;
    if (name == "all") f = none;
    else if (name == "silence") f.silence = false;
    else if (name == "refuse") f.refuse = false;
    else if (name == "drop") f.dropEvery = 0;
    else if (name == "error") f.errorEvery = 0;
    else if (name == "noise") f.noiseEvery = 0;
    else if (name == "longline") f.longLineEvery = 0;
    else if (name == "badblock") f.badBlocks.clear();
    else if (name == "badblock-repeat") f.badBlockRepeat = none.badBlockRepeat;
    else if (name == "stall") f.stallSeconds = 0.0;
    else if (name == "stall-block") f.stallBlock = none.stallBlock;
    else if (name == "hangup") f.hangup = false;
    else return Fail(error, "unknown fault '" + name + "'");
    return true;
}

std::string DescribeFaults(const Faults& f) {
    // Each word is written with a leading space that the end cuts off: drop=3 plus a 5-second
    // stall gives "drop=3 stall=5 stall-block=2".
    std::ostringstream out;
    if (f.silence) out << " silence";
    if (f.refuse) out << " refuse";
    if (f.dropEvery) out << " drop=" << f.dropEvery;
    if (f.errorEvery) out << " error=" << f.errorEvery;
    if (f.noiseEvery) out << " noise=" << f.noiseEvery;
    if (f.longLineEvery) out << " longline=" << f.longLineEvery;
    if (!f.badBlocks.empty()) {
        out << " badblock=";
        const char* sep = "";
        for (int b : f.badBlocks) out << sep << b, sep = ",";
        // badblock-repeat is listed only with bad blocks, and stall-block only with a stall.
        out << " badblock-repeat=" << f.badBlockRepeat;
    }
    if (f.stallSeconds > 0.0) out << " stall=" << f.stallSeconds << " stall-block=" << f.stallBlock;
    if (f.hangup) out << " hangup=" << f.hangupSeconds;
    const std::string s = out.str();
    return s.empty() ? "none" : s.substr(1);
}

const char* FaultHelp() {
    return "  silence            hears and acts on commands but sends nothing\n"
           "  drop=N             every Nth reply is not sent (N = 1: none is)\n"
           "  error=N            every Nth reply is replaced by the line \"E,BUSY\"\n"
           "  badblock=B[,B...]  upload blocks B (1 = first) go out with bad check bytes\n"
           "  badblock-repeat=K  ... on their first K sendings (default 1)\n"
           "  stall=S            hold one upload block back S seconds (default 5);\n"
           "                     acknowledgements that arrive meanwhile are lost\n"
           "  stall-block=B      the block that stalls (default 2)\n"
           "  noise=N            a few noise bytes before every Nth sample period\n"
           "  longline=N         an over-long line (40 characters) in every Nth sample period\n"
           "  refuse             settings keep their value; the old value is echoed\n"
           "  hangup[=S]         the line closes; S > 0 reopens it after S seconds\n";
}

}  // namespace sim
