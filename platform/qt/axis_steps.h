// The spacing of axis labels and grid lines, shared by the strip chart and
// the XY graph of the Qt face.
#pragma once

#include <algorithm>
#include <cmath>

namespace qtface {

// A step of 1, 2 or 5 times a power of ten giving about `wanted` intervals.
inline double NiceStep(double span, int wanted) {
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    const double raw = span / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

}  // namespace qtface
