// SPDX-License-Identifier: GPL-3.0-or-later
#include "Noise.h"

#include <algorithm>
#include <cmath>


namespace assetgen {

namespace {
// Computes repeatable gradient noise on an integer lattice. octaveAt finds the cell around a
// point, wraps its corner indices to the period, hashes each corner to a gradient and blends the
// eight results; at takes one octave and fbm a weighted average of several. Nothing is stored
// between calls, so a value depends only on the seed, the periods and the arguments.
std::int64_t wrap(std::int64_t v, int period) {
    if (period <= 0) return v;
    // % keeps the sign of the dividend, so -1 with period 4 gives -1 here and 3 after the
    // correction below.
    std::int64_t m = v % period;
    return m < 0 ? m + period : m;
}
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

namespace {
// One cheap mixing round is enough for lattice values.
inline std::uint64_t latticeHash(std::uint64_t seed, std::int64_t x, std::int64_t y, std::int64_t z) {
    std::uint64_t h = seed ^ (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^
                      (std::uint64_t(z) * 0x165667B19E3779F9ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}
}  // namespace

// Gradient noise: each lattice corner holds one of twelve edge directions of a cube; the
// value is the blend of the corners' dot products. Fewer axis-aligned artefacts than value noise.
double Noise::octaveAt(double x, double y, double z, int octave, int px, int py, int pz) const {
    static const double grad[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                       {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    // floor and not a plain cast, which rounds towards zero: x = -0.25 belongs to cell -1 with rx
    // = 0.75.
    double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    auto ix = std::int64_t(fx), iy = std::int64_t(fy), iz = std::int64_t(fz);
    // The far corner is wrapped after adding 1: with period 4, cell 3 ends on corner 0, where the
    // first cell starts, and that closes the seam.
    const std::int64_t xs[2] = {wrap(ix, px), wrap(ix + 1, px)}, ys[2] = {wrap(iy, py), wrap(iy + 1, py)},
                       zs[2] = {wrap(iz, pz), wrap(iz + 1, pz)};
    std::uint64_t seed = seed_ + std::uint64_t(octave) * 7919;
    double rx = x - fx, ry = y - fy, rz = z - fz;
    auto corner = [&](int dx, int dy, int dz) {
        const double* g = grad[(latticeHash(seed, xs[dx], ys[dy], zs[dz]) >> 40) % 12];
        return g[0] * (rx - dx) + g[1] * (ry - dy) + g[2] * (rz - dz);
    };
    double tx = fade(rx), ty = fade(ry), tz = fade(rz);
    double c[2];
    for (int k = 0; k < 2; ++k) {
        double a = lerp(corner(0, 0, k), corner(1, 0, k), tx);
        double b = lerp(corner(0, 1, k), corner(1, 1, k), tx);
        c[k] = lerp(a, b, ty);
    }
    return clamp01(0.5 + 0.5 * lerp(c[0], c[1], tz));
}

double Noise::at(double x, double y, double z) const { return octaveAt(x, y, z, 0, px_, py_, pz_); }

double Noise::fbm(double x, double y, int octaves, double gain, double z) const {
    double sum = 0, amp = 1, norm = 0, freq = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period in cells grows with the frequency: 8 becomes 32 at the third octave. z is not
        // scaled, so pz_ stays as it is.
        int m = int(freq);
        sum += amp * octaveAt(x * freq, y * freq, z, o, px_ * m, py_ * m, pz_);
        norm += amp;
        amp *= gain;
        freq *= 2;
    }
    // Dividing by the summed amplitudes keeps the range: gain 0.5 over three octaves gives norm
    // 1.75. octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

}  // namespace assetgen
