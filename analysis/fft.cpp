/*
 * Wraps FFTW real-to-complex and complex-to-real transforms behind plans kept per instance and
 * keyed by length. On the first use of a length, plansFor allocates FFTW arrays and builds both
 * plans over them; forward and inverse then copy data in and out through those arrays. Planning
 * and destroying take one process-wide mutex, while running a plan does not.
 */
#include "analysis/fft.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>

namespace analysis {

namespace {
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

struct RealFft::Plans {
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;
    double* real = nullptr;
    fftw_complex* spectrum = nullptr;
};

RealFft::~RealFft() {
    std::lock_guard<std::mutex> hold(PlannerLock());
    for (auto& [n, p] : plans_) {
        fftw_destroy_plan(p->forward);
        fftw_destroy_plan(p->inverse);
        fftw_free(p->real);
        fftw_free(p->spectrum);
        delete p;
    }
}

RealFft::Plans& RealFft::plansFor(size_t n) {
    auto found = plans_.find(n);
    if (found != plans_.end()) return *found->second;
    std::lock_guard<std::mutex> hold(PlannerLock());
    auto* p = new Plans;
    p->real = fftw_alloc_real(n);
    // The complex array holds n/2 + 1 values: 5 for n = 8 or n = 9.
    p->spectrum = fftw_alloc_complex(n / 2 + 1);
    // FFTW_ESTIMATE plans at once without touching the arrays; a burst
    // length is used for many bursts, so the plan is kept.
    p->forward = fftw_plan_dft_r2c_1d(int(n), p->real, p->spectrum, FFTW_ESTIMATE);
    p->inverse = fftw_plan_dft_c2r_1d(int(n), p->spectrum, p->real, FFTW_ESTIMATE);
    plans_[n] = p;
    return *p;
}

void RealFft::forward(const std::vector<double>& in, std::vector<std::complex<double>>& out) {
    const size_t n = in.size();
    Plans& p = plansFor(n);
    std::memcpy(p.real, in.data(), n * sizeof(double));
    fftw_execute(p.forward);
    out.resize(n / 2 + 1);
    // std::complex<double> and fftw_complex share the layout of two doubles, so the coefficients
    // copy as raw bytes.
    std::memcpy(static_cast<void*>(out.data()), p.spectrum, (n / 2 + 1) * sizeof(fftw_complex));
}

void RealFft::inverse(std::vector<std::complex<double>>& in, std::vector<double>& out, size_t n) {
    Plans& p = plansFor(n);
    std::memcpy(p.spectrum, static_cast<const void*>(in.data()),
                (n / 2 + 1) * sizeof(fftw_complex));
    fftw_execute(p.inverse);  // a c2r transform destroys its input: ours is a copy
    out.resize(n);
    // FFTW's inverse is unnormalised, so forward followed by inverse multiplies by n; dividing by
    // n gives back the input.
    const double scale = 1.0 / double(n);
    for (size_t i = 0; i < n; ++i) out[i] = p.real[i] * scale;
}

}  // namespace analysis
