// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/TransformedBlit.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr int kFraction = 16;  // texel positions in 16.16 fixed point
constexpr float kOne = 1 << kFraction;

// x / 255 for x up to 255 * 255, rounded.
inline Uint32 div255(Uint32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The range of target columns whose sample position along one picture axis, base + slope * x,
// can touch a texel of [0, size): the position lies in (-1, size). Empty when first > last.
void narrowColumns(float base, float slope, int size, float& first, float& last) {
    constexpr float kMargin = 1;  // a column either side; the taps are checked one by one anyway
    if (std::fabs(slope) < 1e-9f) {
        if (base <= -1 || base >= static_cast<float>(size)) last = first - 1;
        return;
    }
    float a = (-1 - base) / slope, b = (static_cast<float>(size) - base) / slope;
    if (a > b) std::swap(a, b);
    first = std::max(first, std::floor(a) - kMargin);
    last = std::min(last, std::ceil(b) + kMargin);
}

constexpr Uint32 kRedBlue = 0x00ff00ff;

// Packed channels: red and blue, then alpha and green, each in a 16-bit lane, so one multiply
// scales two channels.
inline Uint32 scalePacked(Uint32 pixel, Uint32 weight) {
    return ((pixel & kRedBlue) * weight >> 8 & kRedBlue) | (((pixel >> 8) & kRedBlue) * weight & ~kRedBlue);
}

// One target row: walks the sample position in fixed point and blends each covered pixel over
// the target (ARGB or XRGB: alpha on top, then red, green, blue).
struct RowWalk {
    const PixelsView& pic;
    SDL_Rect from;
    Uint32 alpha;

    const Uint32* row(int y) const {
        return reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(pic.pixels) + (from.y + y) * pic.pitch) +
               from.x;
    }
    Uint32 tap(int x, int y) const {
        if (x < 0 || y < 0 || x >= from.w || y >= from.h) return 0;  // outside the frame: clear
        return row(y)[x];
    }

    void run(Uint32* out, int count, std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt) const {
        for (int i = 0; i < count; ++i, s += ds, t += dt) {
            const int x = s >> kFraction, y = t >> kFraction;  // arithmetic shifts: the floor
            if (x < -1 || y < -1 || x >= from.w || y >= from.h) continue;
            Uint32 p00, p10, p01, p11;
            if (x >= 0 && y >= 0 && x + 1 < from.w && y + 1 < from.h) {
                const Uint32* top = row(y) + x;
                const Uint32* bottom = row(y + 1) + x;
                p00 = top[0], p10 = top[1], p01 = bottom[0], p11 = bottom[1];
            } else {
                p00 = tap(x, y), p10 = tap(x + 1, y), p01 = tap(x, y + 1), p11 = tap(x + 1, y + 1);
            }
            if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;  // clear all round
            const Uint32 fx = static_cast<Uint32>(s >> (kFraction - 8)) & 255;
            const Uint32 fy = static_cast<Uint32>(t >> (kFraction - 8)) & 255;
            // Weights in 256ths that add up to 256 at most, so no lane overflows.
            const Uint32 w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
            const Uint32 rb = ((p00 & kRedBlue) * w00 + (p10 & kRedBlue) * w10 + (p01 & kRedBlue) * w01 +
                               (p11 & kRedBlue) * w11) >> 8 & kRedBlue;
            const Uint32 ag = (((p00 >> 8) & kRedBlue) * w00 + ((p10 >> 8) & kRedBlue) * w10 +
                               ((p01 >> 8) & kRedBlue) * w01 + ((p11 >> 8) & kRedBlue) * w11) & ~kRedBlue;
            Uint32 a = ag >> 24;
            if (alpha != 255) a = div255(a * alpha);
            if (a == 0) continue;
            const Uint32 colour = (rb | ag) & 0x00ffffff;
            out[i] = blend(out[i], colour, a);
        }
    }

    // src over dst with opacity a: dst * (1 - a) + src * a, the target's alpha likewise.
    static Uint32 blend(Uint32 dst, Uint32 colour, Uint32 a) {
        if (a == 255) return colour | 0xff000000u;
        const Uint32 keep = 256 - (a + (a >> 7)), take = 256 - keep;  // 0..256 each, adding up to 256
        const Uint32 mixed = (scalePacked(colour, take) + scalePacked(dst, keep)) & 0x00ffffff;
        return mixed | (a + div255((dst >> 24) * (255 - a))) << 24;
    }
};

// Pixels laid out as the pictures are: 32 bits, alpha (or nothing) on top, then red, green, blue.
bool hasPictureLayout(const SDL_Surface& s) {
    const SDL_PixelFormat& f = *s.format;
    return f.BytesPerPixel == 4 && f.Rshift == 16 && f.Gshift == 8 && f.Bshift == 0;
}

// n pixels copied last first: to[0] = from[n - 1]. Four at a time where the processor can.
void copyReversed(const Uint32* from, Uint32* to, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - i - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
    }
#endif
    for (; i < n; ++i) to[i] = from[n - 1 - i];
}

}  // namespace

void mirrorInPlace(SDL_Surface* surface, bool flipX, bool flipY) {
    auto row = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch); };
    if (flipX)
        for (int y = 0; y < surface->h; ++y) std::reverse(row(y), row(y) + surface->w);
    if (flipY)
        for (int y = 0; y < surface->h / 2; ++y) std::swap_ranges(row(y), row(y) + surface->w, row(surface->h - 1 - y));
}

bool copyMirrored(SDL_Surface* target, const PixelsView& picture, int left, int top, bool flipX, bool flipY) {
    if (!target || !target->pixels || !picture.pixels || !hasPictureLayout(*target)) return false;
    const SDL_Rect& clip = target->clip_rect;
    const int x0 = std::max(left, clip.x), x1 = std::min(left + picture.w, clip.x + clip.w);
    const int y0 = std::max(top, clip.y), y1 = std::min(top + picture.h, clip.y + clip.h);
    for (int y = y0; y < y1; ++y) {
        const int row = flipY ? picture.h - 1 - (y - top) : y - top;
        const auto* from = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(picture.pixels) + row * picture.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        if (!flipX) {
            std::copy(from + (x0 - left), from + (x1 - left), to + x0);
            continue;
        }
        if (x1 > x0) copyReversed(from + picture.w - (x1 - left), to + x0, x1 - x0);
    }
    return true;
}

bool blitTransformed(SDL_Surface* target, const PixelsView& picture, SDL_Rect from, const Affine& m, Rect local,
                     Uint8 alpha) {
    if (!target || !target->pixels || !picture.pixels || !hasPictureLayout(*target)) return false;
    SDL_Rect whole{0, 0, picture.w, picture.h};
    if (!SDL_IntersectRect(&from, &whole, &from)) return true;  // nothing of the picture to show
    if (local.w == 0 || local.h == 0 || alpha == 0) return true;
    const Affine inv = m.inverse();
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return true;  // squashed flat

    // Target pixel centre (X, Y) -> sample position in the frame's texels, texel centres on
    // whole numbers: s = sx * X + sy * Y + s0, and the same for t.
    const float kx = static_cast<float>(from.w) / local.w, ky = static_cast<float>(from.h) / local.h;
    const float sx = kx * inv.a, sy = kx * inv.c, s0 = kx * (inv.tx - local.x) - 0.5f;
    const float tx = ky * inv.b, ty = ky * inv.d, t0 = ky * (inv.ty - local.y) - 0.5f;

    const Vec2 corners[4] = {m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                             m.apply({local.x, local.y + local.h}), m.apply({local.x + local.w, local.y + local.h})};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vec2& c : corners) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    const SDL_Rect& clip = target->clip_rect;
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(top)) - 1);
    const int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(bottom)) + 1);
    const float xFirst = std::max(static_cast<float>(clip.x), std::floor(left) - 1);
    const float xLast = std::min(static_cast<float>(clip.x + clip.w - 1), std::ceil(right) + 1);
    if (y0 > y1 || xFirst > xLast) return true;

    RowWalk walk{picture, from, alpha};
    const auto ds = static_cast<std::int32_t>(std::lround(sx * kOne)), dt = static_cast<std::int32_t>(std::lround(tx * kOne));
    for (int y = y0; y <= y1; ++y) {
        const float Y = static_cast<float>(y) + 0.5f;
        // Columns as pixel centres X = x + 0.5: s = sx * x + (s0 + sy * Y + sx / 2).
        const float sRow = s0 + sy * Y + sx * 0.5f, tRow = t0 + ty * Y + tx * 0.5f;
        float first = xFirst, last = xLast;
        narrowColumns(sRow, sx, from.w, first, last);
        narrowColumns(tRow, tx, from.h, first, last);
        if (first > last) continue;
        const int x0 = static_cast<int>(first), count = static_cast<int>(last) - x0 + 1;
        const float xs = static_cast<float>(x0);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0;
        walk.run(row, count, static_cast<std::int32_t>(std::lround((sRow + sx * xs) * kOne)),
                 static_cast<std::int32_t>(std::lround((tRow + tx * xs) * kOne)), ds, dt);
    }
    return true;
}

}  // namespace tv
