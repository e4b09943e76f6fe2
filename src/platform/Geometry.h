// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>
#include <cstdint>

namespace tv {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x = 0;  // left
    float y = 0;  // top
    float w = 0;
    float h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// An angle in degrees brought into [0, 360).
inline float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;  // a tiny negative angle plus 360 can round up to 360
}

// Colour channels 0..255; opacity lives on the display object.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& outer) const;  // this, then outer
    Affine inverse() const;
    static Affine of(float x, float y, float rotationDeg, float sx, float sy);
};

inline Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
            o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

inline Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// The turn is taken modulo a whole turn first, and quarter turns are exact: a picture turned by
// 180 * n degrees stays upright however large n grows, so it is drawn as an upright copy.
inline Affine Affine::of(float x, float y, float rotationDeg, float sx, float sy) {
    double deg = std::fmod(static_cast<double>(rotationDeg), 360.0);
    if (deg < 0) deg += 360.0;
    float cs, sn;
    if (deg == 0) cs = 1, sn = 0;
    else if (deg == 90) cs = 0, sn = 1;
    else if (deg == 180) cs = -1, sn = 0;
    else if (deg == 270) cs = 0, sn = -1;
    else {
        double r = deg * 3.14159265358979323846 / 180.0;
        cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    }
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

}  // namespace tv
