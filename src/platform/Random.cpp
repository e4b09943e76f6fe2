// SPDX-License-Identifier: GPL-3.0-or-later
// xoshiro256** seeded through splitmix64: small, fast, and the same on every machine.
#include "platform/Random.h"

#include <utility>

namespace tv {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& word : s_) word = splitmix64(seed);
}

void Random::setWords(const Words& w) {
    for (std::size_t i = 0; i < w.size(); ++i) s_[i] = w[i];
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) reseed(0);  // all zero would draw zeros for ever
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Draws below this threshold would make the low values a little more likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

}  // namespace tv
