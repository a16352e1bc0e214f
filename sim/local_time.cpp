/*
 * Formats the computer's current local time as ISO date and time, without a zone, via localtime_r.
 */
#include "sim/local_time.h"

#include <ctime>

namespace sim {

std::string LocalNowIso() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace sim
