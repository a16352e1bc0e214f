// The simulated instrument at the far end of the harness's serial line.
#include "sim/headless_far_end.h"
#include "tests/harness/harness.h"

namespace {}  // namespace

sim::Engine& KelvaraHarness::attachSimulator(const sim::Config& config) {
    headless::AttachFarEnd(kPort, nullptr);
    simFarEnd_.reset();
    sim_ = std::make_unique<sim::Engine>(config);
    simFarEnd_ = std::make_unique<sim::HeadlessFarEnd>(*sim_);
    headless::AttachFarEnd(kPort, simFarEnd_.get());
    return *sim_;
}
