// PLACEHOLDER for the simulator engine, so that the test harness links before
// sim/engine.cpp exists: a silent instrument. It compiles to nothing as soon
// as the real engine's sim/state.h is in the tree; delete this file then.
#if !__has_include("sim/state.h")
#include <cstdlib>

#include "sim/engine.h"

namespace sim {

struct Engine::Impl {};

Engine::Engine(const Config&) : impl_(std::make_unique<Impl>()) {}
Engine::~Engine() = default;
void Engine::receive(const std::string&, double) {}
std::string Engine::poll(double) { return {}; }
double Engine::nextEventTime(double) const { return 1e300; }
State& Engine::state() { std::abort(); }  // no state without the real engine
const State& Engine::state() const { std::abort(); }

}  // namespace sim
#endif
