// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/SolidFill.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/sdl/PixelBlend.h"

namespace tv {

namespace {

// Where an edge crosses the row at height y. The ends are taken in one order whichever
// triangle asks, so two triangles sharing the edge get the very same x; in double precision, so
// that corners far off the screen neither overflow nor lose the edge's slope.
double crossingAt(Vec2 a, Vec2 b, double y) {
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    return a.x + (static_cast<double>(b.x) - a.x) * ((y - a.y) / (static_cast<double>(b.y) - a.y));
}

// An edge covers the rows whose centres lie in [top, bottom): of two triangles meeting on a
// level edge only the one below takes that row.
bool spansRow(Vec2 a, Vec2 b, double y) { return std::min(a.y, b.y) <= y && y < std::max(a.y, b.y); }

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time, the same sums as blendOver lane for lane; returns how many it did.
#pragma GCC push_options
#pragma GCC target("avx2")
int blendEightAtATime(Uint32* row, int count, Uint32 colour, Uint32 a) {
    const Uint32 keep = 256 - (a + (a >> 7)), take = 256 - keep;
    const __m256i redBlue = _mm256_set1_epi32(static_cast<int>(kRedBlue));
    const __m256i alphaGreen = _mm256_set1_epi32(static_cast<int>(~kRedBlue));
    const __m256i colourPart = _mm256_set1_epi32(static_cast<int>(scalePacked(colour, take)));
    const __m256i keeps = _mm256_set1_epi32(static_cast<int>(keep)), opacity = _mm256_set1_epi32(static_cast<int>(a));
    const __m256i rest = _mm256_set1_epi32(static_cast<int>(255 - a)), half = _mm256_set1_epi32(128);
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i dst = _mm256_loadu_si256(at);
        const __m256i rb = _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(dst, redBlue), keeps), 8), redBlue);
        const __m256i ag = _mm256_and_si256(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(dst, 8), redBlue), keeps), alphaGreen);
        const __m256i mixed = _mm256_and_si256(_mm256_add_epi32(colourPart, _mm256_or_si256(rb, ag)), rgb);
        const __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(dst, 24), rest), half);
        const __m256i alpha = _mm256_add_epi32(opacity, _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8));
        _mm256_storeu_si256(at, _mm256_or_si256(mixed, _mm256_slli_epi32(alpha, 24)));
    }
    return i;
}
#pragma GCC pop_options
#endif

void fillSpan(Uint32* row, int count, Uint32 colour, Uint32 alpha) {
    if (alpha == 255) {
        std::fill(row, row + count, colour | 0xff000000u);
        return;
    }
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasAvx2()) i = blendEightAtATime(row, count, colour, alpha);
#endif
    for (; i < count; ++i) row[i] = blendOver(row[i], colour, alpha);
}

void fillTriangle(SDL_Surface& target, const Vec2 (&p)[3], Uint32 colour, Uint32 alpha) {
    const SDL_Rect& clip = target.clip_rect;
    const float top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
    // Rows whose centre y + 0.5 lies in [top, bottom), within the clip (and so within int).
    const auto rowLimit = [&](float edge) {
        return static_cast<int>(std::clamp(std::ceil(edge - 0.5f), static_cast<float>(clip.y),
                                           static_cast<float>(clip.y + clip.h)));
    };
    const int y0 = rowLimit(top), y1 = rowLimit(bottom);
    for (int y = y0; y < y1; ++y) {
        const double centre = y + 0.5;
        double left = 0, right = 0;
        int crossings = 0;
        for (int e = 0; e < 3; ++e) {
            const Vec2 a = p[e], b = p[(e + 1) % 3];
            if (!spansRow(a, b, centre)) continue;
            const double x = crossingAt(a, b, centre);
            if (crossings++ == 0) left = right = x;
            else left = std::min(left, x), right = std::max(right, x);
        }
        if (crossings < 2) continue;
        // Columns whose centre x + 0.5 lies in [left, right).
        const double first = std::max<double>(clip.x, std::ceil(left - 0.5));
        const double last = std::min<double>(clip.x + clip.w, std::ceil(right - 0.5));
        if (!(first < last)) continue;
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + y * target.pitch);
        fillSpan(row + static_cast<int>(first), static_cast<int>(last - first), colour, alpha);
    }
}

}  // namespace

bool fillTriangles(SDL_Surface* target, std::span<const Vec2> points, std::span<const int> indices, SDL_Color colour) {
    if (!target || !target->pixels || !hasPictureLayout(*target)) return false;
    if (colour.a == 0) return true;
    const Uint32 packed = static_cast<Uint32>(colour.r) << 16 | static_cast<Uint32>(colour.g) << 8 | colour.b;
    const int n = static_cast<int>(points.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        const Vec2 corners[3] = {points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)],
                                 points[static_cast<std::size_t>(c)]};
        bool finite = true;
        for (const Vec2& v : corners) finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
        if (finite) fillTriangle(*target, corners, packed, colour.a);
    }
    return true;
}

}  // namespace tv
