// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/SolidFill.h"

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

void fillSpan(Uint32* row, int count, Uint32 colour, Uint32 alpha) {
    if (alpha == 255) {
        std::fill(row, row + count, colour | 0xff000000u);
        return;
    }
    for (int i = 0; i < count; ++i) row[i] = blendOver(row[i], colour, alpha);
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
