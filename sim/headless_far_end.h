// The simulated instrument as the far end of the headless face's serial line:
// the line's clock drives the engine, so it runs on the virtual clock.
#pragma once

#include <string>

#include "platform/headless/headless.h"
#include "sim/engine.h"

namespace sim {

class HeadlessFarEnd final : public headless::FarEnd {
public:
    explicit HeadlessFarEnd(Engine& engine) : engine_(engine) {}
    void Receive(const std::string& bytes, double now) override { engine_.receive(bytes, now); }
    std::string Poll(double now) override { return engine_.poll(now); }
    double NextEventTime(double now) override { return engine_.nextEventTime(now); }

private:
    Engine& engine_;
};

}  // namespace sim
