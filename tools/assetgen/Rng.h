// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small seeded generator (splitmix64) so that every run draws the same art and sound.
#include <cmath>
#include <cstdint>

namespace assetgen {

// Supplies repeatable random numbers in two forms. Rng is a sequence: each draw advances state_
// through next, so results depend on the order of calls. hashCell and hashUnit keep no state and
// give the same value for the same seed and coordinates in whatever order cells are visited.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so 1 is never
    // reached.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // irange(5, 7) takes a remainder of 0 to 2 and adds 5. hi must not be below lo; hi = lo - 1
    // would divide by zero.
    int irange(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }  // both ends included
    double signedUnit() { return range(-1.0, 1.0); }
    double gauss() {
        // The small offset keeps log away from zero and limits the result to about 7.4 either way.
        double u = uniform() + 1e-12, v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t state_;
};

// A stateless hash of lattice coordinates, for noise.
inline std::uint64_t hashCell(std::uint64_t seed, std::int64_t x, std::int64_t y, std::int64_t z = 0) {
    std::uint64_t h = seed ^ 0x51AFD7ED558CCD6Dull;
    h ^= std::uint64_t(x) * 0x9E3779B97F4A7C15ull;
    // Mixing after each coordinate makes the next one act on scrambled bits, so the three do not
    // merely XOR together.
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    h ^= std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ (h >> 32)) * 0x94D049BB133111EBull;
    h ^= std::uint64_t(z) * 0x165667B19E3779F9ull;
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

inline double hashUnit(std::uint64_t seed, std::int64_t x, std::int64_t y, std::int64_t z = 0) {
    return double(hashCell(seed, x, y, z) >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace assetgen
