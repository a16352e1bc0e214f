#include "sim/sea.h"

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
    // in each band (no repeat period) and a random phase.
    std::mt19937 rng(config.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = config.components > 0 ? config.components : 1;
    const double fp = 1.0 / config.peakPeriod;
    const double f0 = 0.6 * fp, f1 = 3.0 * fp, df = (f1 - f0) / n;
    const double hs = config.significantHeight;
    for (int i = 0; i < n; ++i) {
        const double f = f0 + (i + unit(rng)) * df;
        const double r = fp / f;
        const double s = 5.0 / 16.0 * hs * hs * fp * fp * fp * fp / std::pow(f, 5) * std::exp(-1.25 * r * r * r * r);
        add(std::sqrt(2.0 * s * df), 1.0 / f, 2.0 * std::numbers::pi * unit(rng));
    }
}

double Sea::tide(double t) const {
    if (config_.tidePeriod <= 0.0) return 0.0;
    return config_.tideAmplitude *
           std::cos(2.0 * std::numbers::pi * config_.tideSpeed * t / config_.tidePeriod + config_.tidePhase);
}

double Sea::eta(double t) const {
    double e = tide(t);
    for (const Component& c : components_) e += c.amplitude * std::cos(c.omega * t + c.phase);
    return e;
}

double Sea::pressureHead(double t, double lower) const {
    const double h = config_.depth + config_.sensorHeight;
    const double z = std::max(0.0, config_.sensorHeight - lower);
    double head = config_.depth + lower + tide(t);
    for (const Component& c : components_) {
        // cosh(k z) / cosh(k h), written with exponentials that cannot overflow.
        const double response =
            (std::exp(c.k * (z - h)) + std::exp(-c.k * (z + h))) / (1.0 + std::exp(-2.0 * c.k * h));
        head += c.amplitude * response * std::cos(c.omega * t + c.phase);
    }
    return head;
}

}  // namespace sim
