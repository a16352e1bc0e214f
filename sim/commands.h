// The instrument's settings and read commands: each changes the state (or
// refuses to) and gives the reply line the instrument sends (without its CR).
#pragma once

#include <string>

#include "sim/state.h"

namespace sim {

// Answers a W, R or O command of the settings (everything but the flash-card
// file commands WP, OI, OF and of). Returns false when `command` is none of
// them. `reply` may come back empty: nothing is sent.
bool AnswerSetting(State& state, const std::string& command, const std::string& argument,
                   double now, std::string& reply);

// Strict decimal: an optional sign and digits only.
bool ParseWireInt(const std::string& text, int& out);

}  // namespace sim
