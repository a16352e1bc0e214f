// The computer's local date and time, for the fronts that start the
// instrument's clock there (the engine itself reads no clock).
#pragma once

#include <string>

namespace sim {

std::string LocalNowIso();  // "YYYY-MM-DDThh:mm:ss"

}  // namespace sim
