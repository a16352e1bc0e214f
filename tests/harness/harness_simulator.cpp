// The simulated instrument at the far end of the harness's serial line.
#include "tests/harness/harness.h"

namespace {

class SimulatorFarEnd final : public headless::FarEnd {
public:
    explicit SimulatorFarEnd(sim::Engine& engine) : engine_(engine) {}
    void Receive(const std::string& bytes, double now) override { engine_.receive(bytes, now); }
    std::string Poll(double now) override { return engine_.poll(now); }
    double NextEventTime(double now) override { return engine_.nextEventTime(now); }

private:
    sim::Engine& engine_;
};

}  // namespace

sim::Engine& KelvaraHarness::attachSimulator(const sim::Config& config) {
    headless::AttachFarEnd(kPort, nullptr);
    simFarEnd_.reset();
    sim_ = std::make_unique<sim::Engine>(config);
    simFarEnd_ = std::make_unique<SimulatorFarEnd>(*sim_);
    headless::AttachFarEnd(kPort, simFarEnd_.get());
    return *sim_;
}
