// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One seedable source of whole numbers drawn uniformly from a closed range. Its own algorithm,
// so a seed gives the same battle on every machine.
#include <array>
#include <cstdint>

namespace tv {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    int range(int lo, int hi);  // lo..hi, both included; the ends may come in either order
    double unit();              // [0, 1)
    std::uint64_t state() const { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }
    // The whole state, to be given back later: a kept battle goes on with the same draws.
    using Words = std::array<std::uint64_t, 4>;
    Words words() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void setWords(const Words& w);

private:
    std::uint64_t next();
    std::uint64_t s_[4];
};

}  // namespace tv
