// Linear wave theory for a pressure sensor on a mooring: the wave number of
// each frequency and how much of a wave's pressure reaches the sensor.
#pragma once

namespace analysis {

constexpr double kGravity = 9.80665;             // m/s^2
constexpr double kMetresPerBarSalt = 9.94846;    // the program's salt-water factor
constexpr double kMetresPerBarFresh = 10.19716;  // and its fresh-water factor

// k from omega^2 = g k tanh(k h) by Newton's method, to 1e-12 relative;
// 0 for omega <= 0. Deep-water k when h <= 0.
double WaveNumber(double omega, double depth);

// K = cosh(k z) / cosh(k h): the share of a wave's pressure amplitude that
// reaches a sensor z metres above the bed in water h metres deep. Written with
// exponentials that cannot overflow.
double PressureResponse(double k, double z, double h);

}  // namespace analysis
