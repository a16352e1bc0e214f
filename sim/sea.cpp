#include "sim/sea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sim {

double WaveNumber(double omega, double depth) {
    if (omega <= 0.0) return 0.0;
    const double deep = omega * omega / kGravity;
    if (depth <= 0.0) return deep;
    // Start from the deep-water number corrected for depth (always on the
    // convex side, so Newton converges monotonically).
    double k = deep / std::sqrt(std::tanh(deep * depth));
    for (int i = 0; i < 60; ++i) {
        const double th = std::tanh(k * depth);
        const double f = kGravity * k * th - omega * omega;
        const double df = kGravity * th + kGravity * k * depth * (1.0 - th * th);
        const double step = f / df;
        k -= step;
        if (std::fabs(step) <= 1e-14 * k) break;
    }
    return k;
}

Sea::Sea(const SeaConfig& config) { configure(config); }

void Sea::configure(const SeaConfig& config) {
    config_ = config;
    components_.clear();
    const double h = config.depth + config.sensorHeight;
    auto add = [&](double amplitude, double period, double phase) {
        if (period <= 0.0) return;
        const double omega = 2.0 * std::numbers::pi / period;
        components_.push_back({amplitude, omega, phase, WaveNumber(omega, h)});
    };
    if (!config.randomSea) {
        for (const WaveComponent& w : config.waves) add(w.amplitude, w.period, w.phase);
        return;
    }
    // A Pierson-Moskowitz (Bretschneider) spectrum of significant height Hs and
    // peak period Tp, cut into bands from 0.6 fp to 3 fp with a random frequency
    // in each band (no repeat period) and a random phase; a JONSWAP peak
    // enhancement reshapes it at the same variance.
    std::mt19937 rng(config.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = config.components > 0 ? config.components : 1;
    const double fp = 1.0 / config.peakPeriod;
    const double f0 = 0.6 * fp, f1 = 3.0 * fp, df = (f1 - f0) / n;
    const double hs = config.significantHeight;
    const double gamma = config.peakEnhancement > 0.0 ? config.peakEnhancement : 1.0;
    struct Band {
        double f, pm, shaped, phase;
    };
    std::vector<Band> bands;
    double pmSum = 0.0, shapedSum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double f = f0 + (i + unit(rng)) * df;
        const double phase = 2.0 * std::numbers::pi * unit(rng);
        const double r = fp / f;
        const double pm = 5.0 / 16.0 * hs * hs * fp * fp * fp * fp / std::pow(f, 5) *
                          std::exp(-1.25 * r * r * r * r);
        const double sigma = f <= fp ? 0.07 : 0.09;
        const double x = (f - fp) / (sigma * fp);
        const double shaped = gamma == 1.0 ? pm : pm * std::pow(gamma, std::exp(-0.5 * x * x));
        bands.push_back({f, pm, shaped, phase});
        pmSum += pm;
        shapedSum += shaped;
    }
    const double scale = shapedSum > 0.0 ? pmSum / shapedSum : 1.0;
    for (const Band& b : bands) add(std::sqrt(2.0 * b.shaped * scale * df), 1.0 / b.f, b.phase);
}

double Sea::tide(double t) const {
    if (config_.tidePeriod <= 0.0) return 0.0;
    return config_.tideAmplitude *
           std::cos(2.0 * std::numbers::pi * config_.tideSpeed * t / config_.tidePeriod +
                    config_.tidePhase);
}

double Sea::eta(double t) const {
    double e = tide(t);
    for (const Component& c : components_) e += c.amplitude * std::cos(c.omega * t + c.phase);
    return e;
}

namespace {

// k at depth h from k0, its value at a nearby depth: three Newton steps take
// a tide of a few metres to 1e-9 relative.
double WaveNumberNear(double k0, double omega, double h) {
    double k = k0;
    for (int i = 0; i < 3; ++i) {
        const double th = std::tanh(k * h);
        k -= (kGravity * k * th - omega * omega) / (kGravity * (th + k * h * (1.0 - th * th)));
    }
    return k;
}

}  // namespace

double Sea::pressureHead(double t, double lower) const {
    const double tideNow = tide(t);
    // The waves travel in the water there now: the tide deepens it.
    const double h = std::max(1e-3, config_.depth + config_.sensorHeight + tideNow);
    const double z = std::max(0.0, config_.sensorHeight - lower);
    double head = config_.depth + lower + tideNow;
    for (const Component& c : components_) {
        const double k = tideNow == 0.0 ? c.k : WaveNumberNear(c.k, c.omega, h);
        // cosh(k z) / cosh(k h), written with exponentials that cannot overflow.
        const double response =
            (std::exp(k * (z - h)) + std::exp(-k * (z + h))) / (1.0 + std::exp(-2.0 * k * h));
        head += c.amplitude * response * std::cos(c.omega * t + c.phase);
    }
    return head;
}

}  // namespace sim
