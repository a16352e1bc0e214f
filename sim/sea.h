// The sea over the simulated instrument: a known surface (tide plus linear
// waves) and the gauge pressure it makes at a sensor below it.
//
// Surface:  eta(t) = A_tide cos(2 pi s t / T_tide + phi_tide)
//                  + sum_i a_i cos(omega_i t + phi_i)
// Pressure head at a sensor z metres above the bed:
//   head(t) = d + tide(t) + sum_i a_i cosh(k_i z) / cosh(k_i h) cos(omega_i t + phi_i)
// with d the mean depth over the sensor, h = d + tide(t) + z the water there
// at that time, and k_i from omega_i^2 = g k_i tanh(k_i h) (Newton). Gauge pressure in bar is head
// / 9.94846, the program's salt-water factor, so its water depth reads back d + eta's tide and its
// wave surface, done right, reads back eta.
#pragma once

#include <vector>

namespace sim {

constexpr double kGravity = 9.80665;       // m/s^2
constexpr double kMetresPerBar = 9.94846;  // salt water, as the program converts

struct WaveComponent {
    double amplitude = 0.0;  // m
    double period = 0.0;     // s
    double phase = 0.0;      // rad
};

struct SeaConfig {
    double depth = 10.0;          // mean water depth over the main sensor, m
    double sensorHeight = 10.0;   // main sensor above the sea bed, m
    double tideAmplitude = 0.5;   // m
    double tidePeriod = 44712.0;  // s (12.42 h, the principal lunar tide)
    double tidePhase = 0.0;       // rad
    double tideSpeed = 1.0;       // tide time runs this many times faster (demos)
    // Linear components; ignored when randomSea is set.
    std::vector<WaveComponent> waves = {{0.30, 8.0, 0.0}, {0.12, 5.0, 1.3}, {0.05, 3.2, 2.1}};
    bool randomSea = false;          // a seeded sea of the spectrum below instead
    double significantHeight = 1.0;  // Hs, m
    double peakPeriod = 8.0;         // Tp, s
    // JONSWAP peak enhancement gamma (3.3 is typical of a young sea); 1 keeps
    // the Pierson-Moskowitz shape. The sea's variance is that of the
    // Pierson-Moskowitz sea of the same Hs and Tp over the same bands.
    double peakEnhancement = 1.0;
    int components = 32;
    unsigned seed = 1;
    double externalSpacing = 0.5;  // external sensor n sits (n - 1) x this deeper, m
};

// Solves omega^2 = g k tanh(k h) for k by Newton's method; 0 for omega <= 0.
double WaveNumber(double omega, double depth);

class Sea {
public:
    explicit Sea(const SeaConfig& config = SeaConfig{});
    void configure(const SeaConfig& config);
    const SeaConfig& config() const { return config_; }

    double tide(double t) const;
    double eta(double t) const;  // surface elevation over the mean, m
    // Water over the main sensor, m: depth + eta(t).
    double depthOverSensor(double t) const { return config_.depth + eta(t); }
    // Gauge pressure head, m of salt water, at a sensor `lower` metres below
    // the main sensor (0 for the main sensor).
    double pressureHead(double t, double lower = 0.0) const;
    double pressureBar(double t, double lower = 0.0) const {
        return pressureHead(t, lower) / kMetresPerBar;
    }

    struct Component {
        double amplitude, omega, phase, k;  // k at the mean depth
    };
    const std::vector<Component>& components() const { return components_; }

private:
    SeaConfig config_;
    std::vector<Component> components_;
};

}  // namespace sim
