// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/TransformedBlit.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/sdl/PixelBlend.h"

namespace tv {

namespace {

constexpr int kFraction = 16;  // texel positions in 16.16 fixed point
constexpr float kOne = 1 << kFraction;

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

// One target row: walks the sample position in fixed point and blends each covered pixel over
// the target (ARGB or XRGB: alpha on top, then red, green, blue).
struct RowWalk {
    const PixelsView& pic;
    SDL_Rect from;
    Uint32 alpha;
    Edges edges;

    const Uint32* row(int y) const {
        return reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(pic.pixels) + (from.y + y) * pic.pitch) +
               from.x;
    }
    Uint32 tap(int x, int y) const {
        if (edges == Edges::Held) return row(std::clamp(y, 0, from.h - 1))[std::clamp(x, 0, from.w - 1)];
        if (x < 0 || y < 0 || x >= from.w || y >= from.h) return 0;  // outside the frame: clear
        return row(y)[x];
    }
    // Held edges draw no pixel whose centre lies outside the frame: it would show the edge again.
    bool beyondHeldEdge(std::int32_t s, std::int32_t t) const {
        constexpr std::int32_t kHalf = 1 << (kFraction - 1);
        return edges == Edges::Held && (s < -kHalf || t < -kHalf || s > (from.w << kFraction) - kHalf ||
                                        t > (from.h << kFraction) - kHalf);
    }

    bool inside(std::int32_t s, std::int32_t t) const {  // all four taps within the frame
        const int x = s >> kFraction, y = t >> kFraction;
        return x >= 0 && y >= 0 && x + 1 < from.w && y + 1 < from.h;
    }

    void run(Uint32* out, int count, std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt) const;

    void one(Uint32& out, std::int32_t s, std::int32_t t) const {
        const int x = s >> kFraction, y = t >> kFraction;  // arithmetic shifts: the floor
        if (x < -1 || y < -1 || x >= from.w || y >= from.h || beyondHeldEdge(s, t)) return;
        Uint32 p00, p10, p01, p11;
        if (inside(s, t)) {
            const Uint32* top = row(y) + x;
            const Uint32* bottom = row(y + 1) + x;
            p00 = top[0], p10 = top[1], p01 = bottom[0], p11 = bottom[1];
        } else {
            p00 = tap(x, y), p10 = tap(x + 1, y), p01 = tap(x, y + 1), p11 = tap(x + 1, y + 1);
        }
        if (((p00 | p10 | p01 | p11) >> 24) == 0) return;  // clear all round
        const Uint32 fx = static_cast<Uint32>(s >> (kFraction - 8)) & 255;
        const Uint32 fy = static_cast<Uint32>(t >> (kFraction - 8)) & 255;
        // Weights in 256ths that add up to 256, so no lane overflows.
        const Uint32 w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
        const Uint32 rb = ((p00 & kRedBlue) * w00 + (p10 & kRedBlue) * w10 + (p01 & kRedBlue) * w01 +
                           (p11 & kRedBlue) * w11) >> 8 & kRedBlue;
        const Uint32 ag = (((p00 >> 8) & kRedBlue) * w00 + ((p10 >> 8) & kRedBlue) * w10 +
                           ((p01 >> 8) & kRedBlue) * w01 + ((p11 >> 8) & kRedBlue) * w11) & ~kRedBlue;
        Uint32 a = ag >> 24;
        if (alpha != 255) a = div255(a * alpha);
        if (a == 0) return;
        const Uint32 colour = (rb | ag) & 0x00ffffff;
        out = blendOver(out, colour, a);
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels of a row at once, all of their taps inside the frame: the same sums as
// RowWalk::one, lane for lane, so the picture is the same to the bit whichever way a pixel went.
// Built for processors with AVX2 and only run on them.
#pragma GCC push_options
#pragma GCC target("avx2")
inline __m256i bothHalves(__m256i w) { return _mm256_or_si256(w, _mm256_slli_epi32(w, 16)); }  // into both 16-bit lanes
inline __m256i lowPair(__m256i p) { return _mm256_and_si256(p, _mm256_set1_epi32(static_cast<int>(kRedBlue))); }
inline __m256i highPair(__m256i p) { return lowPair(_mm256_srli_epi32(p, 8)); }
struct Weights {
    __m256i w00, w10, w01, w11;  // in both 16-bit lanes
    __m256i sum(__m256i a, __m256i b, __m256i c, __m256i d) const {  // in 256ths
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w00), _mm256_mullo_epi16(b, w10)),
                                                  _mm256_add_epi16(_mm256_mullo_epi16(c, w01), _mm256_mullo_epi16(d, w11))),
                                 8);
    }
};

void blendEight(const RowWalk& walk, Uint32* out, std::int32_t s, std::int32_t t,
                                                std::int32_t ds, std::int32_t dt) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(steps, _mm256_set1_epi32(ds)));
    const __m256i vt = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dt)));
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(vs, kFraction - 8), byte);
    const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(vt, kFraction - 8), byte);
    const __m256i w11 = _mm256_srli_epi32(_mm256_mullo_epi32(fx, fy), 8);
    const __m256i w10 = _mm256_sub_epi32(fx, w11), w01 = _mm256_sub_epi32(fy, w11);
    const __m256i w00 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(256), w11), fx), fy);
    const int stride = walk.pic.pitch / 4;
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vt, kFraction), _mm256_set1_epi32(stride)),
                                           _mm256_srai_epi32(vs, kFraction));
    const auto* base = reinterpret_cast<const int*>(walk.row(0));
    const __m256i p00 = _mm256_i32gather_epi32(base, index, 4), p10 = _mm256_i32gather_epi32(base + 1, index, 4);
    const __m256i p01 = _mm256_i32gather_epi32(base + stride, index, 4);
    const __m256i p11 = _mm256_i32gather_epi32(base + stride + 1, index, 4);
    const Weights weights{bothHalves(w00), bothHalves(w10), bothHalves(w01), bothHalves(w11)};
    const __m256i rb = weights.sum(lowPair(p00), lowPair(p10), lowPair(p01), lowPair(p11));      // blue, red
    const __m256i ag = weights.sum(highPair(p00), highPair(p10), highPair(p01), highPair(p11));  // green, alpha
    __m256i a = _mm256_srli_epi32(ag, 16);
    if (walk.alpha != 255) {
        const __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(a, _mm256_set1_epi32(static_cast<int>(walk.alpha))),
                                           _mm256_set1_epi32(128));
        a = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
    }
    const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    if (_mm256_movemask_epi8(clear) == -1) return;
    const __m256i take = _mm256_add_epi32(a, _mm256_srli_epi32(a, 7));
    const __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(256), take);
    const __m256i Take = bothHalves(take), Keep = bothHalves(keep);
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i mixedRB = _mm256_add_epi32(_mm256_srli_epi16(_mm256_mullo_epi16(rb, Take), 8),
                                             _mm256_srli_epi16(_mm256_mullo_epi16(lowPair(dst), Keep), 8));
    const __m256i lowHalf = _mm256_set1_epi32(0xffff);
    const __m256i green = _mm256_and_si256(ag, lowHalf), dstGreen = _mm256_and_si256(highPair(dst), lowHalf);
    const __m256i mixedG = _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(green, take), 8),
                                            _mm256_srli_epi32(_mm256_mullo_epi32(dstGreen, keep), 8));
    const __m256i dstAlpha = _mm256_srli_epi32(dst, 24);
    const __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(dstAlpha, _mm256_sub_epi32(byte, a)), _mm256_set1_epi32(128));
    const __m256i alphaOut = _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8));
    const __m256i blended = _mm256_or_si256(_mm256_or_si256(mixedRB, _mm256_slli_epi32(mixedG, 8)),
                                            _mm256_slli_epi32(alphaOut, 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(blended, dst, clear));
}
#pragma GCC pop_options

#endif

void RowWalk::run(Uint32* out, int count, std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt) const {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasAvx2())
        for (; i + 8 <= count; ++i, s += ds, t += dt) {
            if (!inside(s, t) || !inside(s + 7 * ds, t + 7 * dt)) {
                one(out[i], s, t);  // near the frame's edge: one at a time
                continue;
            }
            blendEight(*this, out + i, s, t, ds, dt);
            i += 7, s += 7 * ds, t += 7 * dt;
        }
#endif
    for (; i < count; ++i, s += ds, t += dt) one(out[i], s, t);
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
    if (x0 >= x1) return true;  // beside the clip: a box's margin reached it, its pixels do not
    for (int y = y0; y < y1; ++y) {
        const int row = flipY ? picture.h - 1 - (y - top) : y - top;
        const auto* from = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(picture.pixels) + row * picture.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        if (!flipX) {
            std::copy(from + (x0 - left), from + (x1 - left), to + x0);
            continue;
        }
        copyReversed(from + picture.w - (x1 - left), to + x0, x1 - x0);
    }
    return true;
}

bool blitTransformed(SDL_Surface* target, const PixelsView& picture, SDL_Rect from, const Affine& m, Rect local,
                     Uint8 alpha, Edges edges) {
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
    // Rows are stepped from the box's first column, or from a fixed column not far left of any
    // target for a box reaching far off it: never from where the clip starts.
    constexpr float kFarLeft = -4096;
    const float xRef = std::max(std::floor(left) - 1, kFarLeft);
    const float xFirst = std::max(static_cast<float>(clip.x), xRef);
    const float xLast = std::min(static_cast<float>(clip.x + clip.w - 1), std::ceil(right) + 1);
    if (y0 > y1 || xFirst > xLast) return true;

    RowWalk walk{picture, from, alpha, edges};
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
        // A pixel samples the same place however the target is clipped.
        const std::int64_t fromRef = x0 - static_cast<std::int64_t>(xRef);
        const auto s = static_cast<std::int32_t>(std::llround((sRow + sx * xRef) * kOne) + fromRef * ds);
        const auto t = static_cast<std::int32_t>(std::llround((tRow + tx * xRef) * kOne) + fromRef * dt);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0;
        walk.run(row, count, s, t, ds, dt);
    }
    return true;
}

}  // namespace tv
