// Real FFTs of any length through FFTW, with one plan kept per length.
// FFTW's planner is not thread-safe, so planning is serialised across all
// instances; running a plan on new arrays is safe.
#pragma once

#include <complex>
#include <map>
#include <vector>

namespace analysis {

class RealFft {
public:
    RealFft() = default;
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;
    ~RealFft();

    // out gets n/2 + 1 coefficients of the unnormalised forward transform.
    void forward(const std::vector<double>& in, std::vector<std::complex<double>>& out);
    // The inverse of forward, divided by n: in holds n/2 + 1 coefficients
    // (it is overwritten), out gets n samples.
    void inverse(std::vector<std::complex<double>>& in, std::vector<double>& out, size_t n);

private:
    struct Plans;
    Plans& plansFor(size_t n);
    std::map<size_t, Plans*> plans_;
};

}  // namespace analysis
