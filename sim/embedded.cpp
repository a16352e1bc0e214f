// The simulated instrument of `kelvara --simulate`: the engine on a
// pseudo-terminal of its own, run in real time and paced on its own thread.
#include "sim/embedded.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "sim/engine.h"
#include "sim/line_runner.h"
#include "sim/local_time.h"
#include "sim/serial_line.h"

namespace {

struct Embedded {
    std::unique_ptr<sim::Engine> engine;
    sim::SerialLine line;
    std::atomic<bool> stop{false};
    int wake[2] = {-1, -1};
    std::thread thread;
};

std::unique_ptr<Embedded> gEmbedded;

}  // namespace

sim::Config EmbeddedSimulatorConfig(bool streaming) {
    sim::Config config;
    config.paced = true;
    config.clockStart = sim::LocalNowIso();  // a deployed logger keeps roughly the right time
    config.outputLocal = streaming;
    return config;
}

std::string StartEmbeddedSimulator(bool streaming) {
    if (gEmbedded) return gEmbedded->line.path();
    auto e = std::make_unique<Embedded>();
    e->engine = std::make_unique<sim::Engine>(EmbeddedSimulatorConfig(streaming));
    std::string error;
    if (!e->line.openPty(&error)) return {};
    if (pipe2(e->wake, O_NONBLOCK | O_CLOEXEC) != 0) return {};
    Embedded* raw = e.get();
    e->thread = std::thread([raw] {
        sim::LineRunner runner(*raw->engine, raw->line, nullptr, sim::RunnerOptions{});
        runner.run(raw->stop, raw->wake[0]);
    });
    gEmbedded = std::move(e);
    return gEmbedded->line.path();
}

void StopEmbeddedSimulator() {
    if (!gEmbedded) return;
    gEmbedded->stop.store(true);
    const char c = 's';
    [[maybe_unused]] ssize_t n = write(gEmbedded->wake[1], &c, 1);
    if (gEmbedded->thread.joinable()) gEmbedded->thread.join();
    gEmbedded->line.close();
    close(gEmbedded->wake[0]);
    close(gEmbedded->wake[1]);
    gEmbedded.reset();
}
