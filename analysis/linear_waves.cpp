#include "analysis/linear_waves.h"

#include <algorithm>
#include <cmath>

namespace analysis {

double WaveNumber(double omega, double depth) {
    if (!(omega > 0.0)) return 0.0;
    const double deep = omega * omega / kGravity;
    if (!(depth > 0.0)) return deep;
    // From the deep-water number corrected for depth, Newton converges
    // monotonically (the function is convex on this side).
    double k = deep / std::sqrt(std::tanh(deep * depth));
    for (int i = 0; i < 50; ++i) {
        const double th = std::tanh(k * depth);
        const double f = kGravity * k * th - omega * omega;
        const double df = kGravity * (th + k * depth * (1.0 - th * th));
        const double step = f / df;
        k -= step;
        if (std::fabs(step) <= 1e-12 * k) break;
    }
    return k;
}

double PressureResponse(double k, double z, double h) {
    z = std::clamp(z, 0.0, h);
    return (std::exp(k * (z - h)) + std::exp(-k * (z + h))) / (1.0 + std::exp(-2.0 * k * h));
}

}  // namespace analysis
