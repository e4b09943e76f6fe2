// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as red, green, blue in 0..1, with the few blends the drawings use.
#include <algorithm>
#include <cmath>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// f above 1 lightens toward white, below 1 darkens toward black.
inline Rgb shade(Rgb c, double f) {
    if (f >= 1) return mix(c, {1, 1, 1}, std::min(1.0, f - 1));
    return {c.r * f, c.g * f, c.b * f};
}
inline Rgb scale(Rgb c, double f) { return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f)}; }
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A colour ramp: stops at increasing positions in 0..1.
struct RampStop {
    double at;
    Rgb colour;
};
template <std::size_t N>
Rgb ramp(const RampStop (&stops)[N], double t) {
    if (t <= stops[0].at) return stops[0].colour;
    for (std::size_t i = 1; i < N; ++i)
        if (t <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[N - 1].colour;
}

}  // namespace assetgen
