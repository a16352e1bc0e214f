/*
 * Models a transmitter as a queue of timed segments: push stamps bytes with a start time, take
 * returns what has left by a given time, and nextTime says when the next byte leaves. Paced,
 * segments queue back to back and drain at the wire rate; unpaced, each leaves whole at its start.
 */
#include "sim/wire_queue.h"

#include <algorithm>
#include <cmath>

namespace sim {

void WireQueue::push(std::string bytes, double t) {
    if (bytes.empty()) return;
    if (paced_) {
        // A push while earlier bytes still drain starts when the wire frees.
        const double start = std::max(t, free_);
        free_ = start + double(bytes.size()) / kWireBytesPerSecond;
        segments_.push_back({start, std::move(bytes)});
    } else {
        // Unpaced: everything pushed at one time leaves together.
        if (!segments_.empty() && segments_.back().start == t) segments_.back().bytes += bytes;
        else segments_.push_back({t, std::move(bytes)});
    }
}

std::string WireQueue::take(double now) {
    std::string out;
    while (!segments_.empty()) {
        Segment& s = segments_.front();
        size_t due = s.bytes.size();
        if (paced_) {
            // Whole bytes sent since start; e.g. 2.5 byte-times in gives 2. The epsilon keeps
            // exact byte boundaries from rounding down.
            const double done = std::floor((now - s.start) * kWireBytesPerSecond + 1e-6);
            due = done <= 0.0 ? 0 : std::min(s.bytes.size(), static_cast<size_t>(done));
        } else if (s.start > now) {
            due = 0;
        }
        if (due > s.sent) {
            out.append(s.bytes, s.sent, due - s.sent);
            s.sent = due;
        }
        // A partly sent segment stops the loop, so later segments never overtake it.
        if (s.sent < s.bytes.size()) break;
        segments_.pop_front();
    }
    return out;
}

double WireQueue::nextTime() const {
    if (segments_.empty()) return 1e300;
    const Segment& s = segments_.front();
    if (!paced_) return s.start;
    // The time the byte after the `sent` ones finishes.
    return s.start + double(s.sent + 1) / kWireBytesPerSecond;
}

void WireQueue::clear() { segments_.clear(); }

}  // namespace sim
