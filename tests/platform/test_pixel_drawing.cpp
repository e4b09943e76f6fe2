// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing straight into a surface's pixels: filled triangles blended once where they meet, and
// turned pictures that come out the same to the bit however many pixels a row draws at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/sdl/PixelBlend.h"
#include "platform/sdl/SolidFill.h"
#include "platform/sdl/TransformedBlit.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr argbSurface(int w, int h, Uint32 fill) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
    if (s) SDL_FillRect(s.get(), nullptr, fill);
    return s;
}

Uint32 pixelAt(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x];
}

// A fan of triangles round the centre of an octagon-cornered box, as the rounded panels are drawn.
struct Fan {
    std::vector<tv::Vec2> points;
    std::vector<int> indices;
};

Fan roundedBox(tv::Vec2 centre, float hw, float hh, float radius) {
    Fan fan;
    const tv::Vec2 corners[4] = {{hw - radius, -hh + radius}, {hw - radius, hh - radius},
                                 {-hw + radius, hh - radius}, {-hw + radius, -hh + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            const float a = static_cast<float>(M_PI) * (-0.5f + 0.5f * static_cast<float>(c) + 0.5f * static_cast<float>(i) / 8);
            fan.points.push_back({centre.x + corners[c].x + radius * std::cos(a), centre.y + corners[c].y + radius * std::sin(a)});
        }
    const int n = static_cast<int>(fan.points.size());
    fan.points.push_back(centre);
    for (int i = 0; i < n; ++i) fan.indices.insert(fan.indices.end(), {n, i, (i + 1) % n});
    return fan;
}

TEST(SolidFill, AFanIsBlendedOnceEverywhereAndKeepsToItsOutline) {
    // Off whole and half pixels alike, so that edges run through pixel centres too.
    for (tv::Vec2 centre : {tv::Vec2{50, 40}, tv::Vec2{50.5f, 40.5f}, tv::Vec2{50.25f, 39.75f}}) {
        SurfacePtr target = argbSurface(100, 80, 0xff000000);
        ASSERT_TRUE(target);
        const Fan fan = roundedBox(centre, 30, 20, 8);
        ASSERT_TRUE(tv::fillTriangles(target.get(), fan.points, fan.indices, SDL_Color{200, 100, 50, 128}));
        const Uint32 once = pixelAt(*target, static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_NEAR(static_cast<int>((once >> 16) & 255), 100, 1);
        int filled = 0;
        for (int y = 0; y < target->h; ++y)
            for (int x = 0; x < target->w; ++x) {
                const Uint32 p = pixelAt(*target, x, y);
                if (p == 0xff000000) continue;
                ASSERT_EQ(p, once) << "pixel " << x << "," << y << " of the box centred at " << centre.x << "," << centre.y;
                ++filled;
            }
        const float area = 60 * 40 - (4 - static_cast<float>(M_PI)) * 64;  // the box less its corners
        EXPECT_NEAR(filled, area, 60 * 2 + 40 * 2);  // within a pixel of its outline all round
        EXPECT_EQ(pixelAt(*target, static_cast<int>(centre.x) - 29, static_cast<int>(centre.y) - 19), 0xff000000u)
            << "the corner is rounded";
    }
}

// Long rows are blended many pixels at once where the processor can: every pixel the same to
// the bit as blending it alone, over any colour and opacity beneath.
TEST(SolidFill, LongRowsBlendEveryPixelAsOneAtATime) {
    constexpr int kW = 61, kH = 4;  // rows of eight and a few over
    for (Uint8 alpha : {Uint8{1}, Uint8{77}, Uint8{128}, Uint8{254}}) {
        SurfacePtr target = argbSurface(kW, kH, 0);
        ASSERT_TRUE(target);
        std::vector<Uint32> under(kW * kH);
        Uint32 seed = 99;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 1664525u + 1013904223u;
                under[y * kW + x] = seed;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch)[x] = seed;
            }
        const std::vector<tv::Vec2> box{{0, 0}, {kW, 0}, {0, kH}, {kW, kH}};
        const SDL_Color colour{201, 13, 250, alpha};
        ASSERT_TRUE(tv::fillTriangles(target.get(), box, std::vector<int>{0, 1, 2, 1, 3, 2}, colour));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(pixelAt(*target, x, y), tv::blendOver(under[y * kW + x], 0xc90dfau, alpha))
                    << x << "," << y << " at opacity " << int{alpha};
    }
}

TEST(SolidFill, BadCornersAndOtherLayoutsDrawNothingAndNeverWriteOutside) {
    SurfacePtr target = argbSurface(40, 30, 0xff000000);
    ASSERT_TRUE(target);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<tv::Vec2> points = {{-1e30f, -1e30f}, {1e30f, 5}, {5, 1e30f}, {nan, 3}, {inf, 4}, {10, 10}};
    const std::vector<int> far = {0, 1, 2}, broken = {3, 4, 5}, outOfRange = {0, 5, 99, -1, 2, 5};
    SDL_Rect clip{10, 10, 10, 10};
    SDL_SetClipRect(target.get(), &clip);
    EXPECT_TRUE(tv::fillTriangles(target.get(), points, far, SDL_Color{255, 255, 255, 255}));
    EXPECT_TRUE(tv::fillTriangles(target.get(), points, broken, SDL_Color{255, 0, 0, 255}));
    EXPECT_TRUE(tv::fillTriangles(target.get(), points, outOfRange, SDL_Color{255, 0, 0, 255}));
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            const bool inClip = x >= 10 && x < 20 && y >= 10 && y < 20;
            ASSERT_EQ(pixelAt(*target, x, y), inClip ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }

    SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565), &SDL_FreeSurface);
    ASSERT_TRUE(other);
    EXPECT_FALSE(tv::fillTriangles(other.get(), points, far, SDL_Color{255, 255, 255, 255}));
}

// A turned, scaled, faded picture drawn over a patterned target in one go and again through
// clips four pixels wide (so no row draws more than a few pixels at once): the same bits.
TEST(TransformedBlit, RowsDrawnManyAtOnceMatchRowsDrawnAFewAtATime) {
    SurfacePtr picture = argbSurface(37, 29, 0);
    ASSERT_TRUE(picture);
    auto* texels = static_cast<Uint32*>(picture->pixels);
    Uint32 seed = 12345;
    for (int i = 0; i < (picture->pitch / 4) * picture->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        texels[i] = (i % 5 == 0) ? (seed & 0x00ffffff) : seed;  // some texels fully clear
    }
    const tv::PixelsView view{texels, picture->pitch, picture->w, picture->h};
    const SDL_Rect frame{2, 1, 33, 27};
    for (float degrees : {0.f, 17.f, 90.f, 163.f, 250.f}) {
        for (Uint8 alpha : {Uint8{255}, Uint8{170}}) {
            const tv::Affine m = tv::Affine::of(61.3f, 47.6f, degrees, 2.3f, 1.7f);
            const tv::Rect local{-16.5f, -13.5f, 33, 27};
            SurfacePtr whole = argbSurface(128, 96, 0), strips = argbSurface(128, 96, 0);
            ASSERT_TRUE(whole && strips);
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 128; ++x) {
                    const Uint32 under = 0x80000000u | static_cast<Uint32>(x * 2) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x40u;
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(whole->pixels) + y * whole->pitch)[x] = under;
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(strips->pixels) + y * strips->pitch)[x] = under;
                }
            ASSERT_TRUE(tv::blitTransformed(whole.get(), view, frame, m, local, alpha));
            for (int x = 0; x < 128; x += 4) {
                SDL_Rect clip{x, 0, 4, 96};
                SDL_SetClipRect(strips.get(), &clip);
                ASSERT_TRUE(tv::blitTransformed(strips.get(), view, frame, m, local, alpha));
            }
            int drawn = 0;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 128; ++x) {
                    ASSERT_EQ(pixelAt(*whole, x, y), pixelAt(*strips, x, y))
                        << x << "," << y << " turned " << degrees << " at opacity " << int{alpha};
                    drawn += (pixelAt(*whole, x, y) >> 24) != 0x80 ? 1 : 0;
                }
            EXPECT_GT(drawn, 33 * 27) << "the picture is drawn, larger than its texels";
        }
    }
}

// A picture filling the whole target at an uneven scale: held edges leave nothing of what was
// under its border, and no pixel outside the box is touched.
TEST(TransformedBlit, HeldEdgesCoverTheBoxToItsBorderAndNoFurther) {
    SurfacePtr picture = argbSurface(20, 12, 0xff3060c0);
    ASSERT_TRUE(picture);
    const tv::PixelsView view{static_cast<const Uint32*>(picture->pixels), picture->pitch, picture->w, picture->h};
    constexpr Uint32 kUnder = 0xffff00ff;
    for (auto [w, h] : {std::pair{45, 27}, std::pair{17, 11}, std::pair{64, 36}}) {
        SurfacePtr target = argbSurface(w + 6, h + 6, kUnder);
        ASSERT_TRUE(target);
        // The box from (3, 3) over w x h pixels.
        const tv::Affine m = tv::Affine::of(3, 3, 0, static_cast<float>(w) / 20, static_cast<float>(h) / 12);
        ASSERT_TRUE(tv::blitTransformed(target.get(), view, {0, 0, 20, 12}, m, {0, 0, 20, 12}, 255, tv::Edges::Held));
        for (int y = 0; y < target->h; ++y)
            for (int x = 0; x < target->w; ++x) {
                const bool inBox = x >= 3 && x < 3 + w && y >= 3 && y < 3 + h;
                ASSERT_EQ(pixelAt(*target, x, y), inBox ? 0xff3060c0u : kUnder) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

}  // namespace

// A copy whose picture lies wholly beside the clip (its box's margin reached the clip, its
// pixels do not) draws nothing, upright or mirrored, and never reads or writes outside.
TEST(TransformedBlit, ACopyBesideTheClipDrawsNothing) {
    SurfacePtr picture = argbSurface(40, 30, 0xffff0000);
    ASSERT_TRUE(picture);
    const tv::PixelsView view{static_cast<const Uint32*>(picture->pixels), picture->pitch, picture->w, picture->h};
    for (bool flipX : {false, true}) {
        SurfacePtr target = argbSurface(100, 80, 0xff000000);
        ASSERT_TRUE(target);
        const SDL_Rect clip{0, 10, 20, 40};
        SDL_SetClipRect(target.get(), &clip);
        EXPECT_TRUE(tv::copyMirrored(target.get(), view, 22, 12, flipX, false)) << flipX;
        SDL_SetClipRect(target.get(), nullptr);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) ASSERT_EQ(pixelAt(*target, x, y), 0xff000000u) << x << "," << y;
    }
}
