// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gradient noise that can wrap: a period of P cells on an axis makes the field repeat every P
// cells, which is what seamless ground tiles and looping animations need.
#include <cstdint>

namespace assetgen {

class Noise {
public:
    // periodX/Y/Z of 0 means no wrapping on that axis.
    explicit Noise(std::uint64_t seed, int periodX = 0, int periodY = 0, int periodZ = 0)
        : seed_(seed), px_(periodX), py_(periodY), pz_(periodZ) {}

    // Smooth noise in [0, 1] at a point given in lattice cells.
    double at(double x, double y, double z = 0.0) const;
    // Sum of octaves, each twice the frequency and `gain` times the amplitude, in [0, 1].
    // Periods double with the frequency, so the sum wraps like the first octave.
    double fbm(double x, double y, int octaves, double gain = 0.5, double z = 0.0) const;

private:
    double octaveAt(double x, double y, double z, int octave, int px, int py, int pz) const;

    std::uint64_t seed_;
    int px_, py_, pz_;
};

}  // namespace assetgen
