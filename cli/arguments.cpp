/*
 * Each method takes words out of a private copy of the subcommand's words, so a word is consumed
 * once. Options and flags are taken by name wherever they stand, and Rest is meant to come last:
 * any option not yet taken then counts as unknown. Failures set *code through UsageError.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace cli {

bool Arguments::Device(std::string* device, int* code) {
    device->clear();
    if (simulate_) return true;
    // A first word starting with '-' is an option where DEVICE should be, so it is refused rather
    // than taken as a device name.
    if (words_.empty() || words_.front().empty() || words_.front()[0] == '-') {
        *code = UsageError(command_,
                           "no DEVICE given (a serial device such as /dev/ttyUSB0, "
                           "or --simulate)");
        return false;
    }
    *device = words_.front();
    words_.erase(words_.begin());
    return true;
}

bool Arguments::TakeFlag(const std::string& name) {
    const auto it = std::find(words_.begin(), words_.end(), name);
    if (it == words_.end()) return false;
    words_.erase(it);
    return true;
}

bool Arguments::TakeValue(const std::string& name, std::string* value, int* code) {
    const auto it = std::find(words_.begin(), words_.end(), name);
    if (it == words_.end()) return false;
    // A name as the very last word has no value: it stays in the words and *code is set, which is
    // how callers tell this from absence.
    if (it + 1 == words_.end()) {
        *code = UsageError(command_, name + " needs a value");
        return false;
    }
    *value = *(it + 1);
    words_.erase(it, it + 2);
    return true;
}

bool Arguments::Rest(std::vector<std::string>* rest, int* code) {
    for (const std::string& word : words_)
        if (word.size() > 1 && word[0] == '-') {
            *code = UsageError(command_, "unknown option " + word);
            return false;
        }
    *rest = words_;
    return true;
}

}  // namespace cli
