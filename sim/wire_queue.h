// The instrument's transmitter: bytes leave in order, either at once or at
// the wire rate of 115200 baud 8N1 (11,520 bytes a second).
#pragma once

#include <deque>
#include <string>

namespace sim {

constexpr double kWireBytesPerSecond = 11520.0;

class WireQueue {
public:
    explicit WireQueue(bool paced = false) : paced_(paced) {}
    // Bytes handed to the transmitter at time t (never before earlier ones).
    void push(std::string bytes, double t);
    // Bytes that have left by `now`.
    std::string take(double now);
    // When the next byte will have left; a large value when nothing waits.
    double nextTime() const;
    bool empty() const { return segments_.empty(); }
    // When the last byte handed over so far will have left (paced).
    double idleAt() const { return free_; }
    void clear();

private:
    struct Segment {
        double start;
        std::string bytes;
        size_t sent = 0;
    };
    bool paced_;
    std::deque<Segment> segments_;
    double free_ = -1e300;  // when the transmitter is next idle
};

}  // namespace sim
