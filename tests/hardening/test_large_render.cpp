// SPDX-License-Identifier: GPL-3.0-or-later
// Large pictures on a large target, as a battle's ground in a full-screen window drawn by
// SDL's software renderer: upright and scaled, mirrored, turned, sheared and turned by a
// quarter, all draw (SDL's own triangle filler crashes on boxes this size).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/sdl/Renderer.h"
#include "support/HeadlessGame.h"

namespace {

struct Pose {
    const char* name;
    float rotation, xScale, yScale;
    float groupRotation = 0, groupXScale = 1;  // a turned, unevenly scaled group shears its child
};

bool litAt(const SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    return (p & 0xffffff) != 0;
}

}  // namespace

TEST(LargeRender, BigPicturesDrawOnABigSoftwareTargetWhateverTheirPose) {
    auto dir = testing_support::makeTempDir("large");
    tv::PlatformOptions options;
    options.assetsDir = TARVOSS_TEST_ASSETS;
    options.dataDir = dir;
    tv::Platform pf(options);
    auto group = pf.display.newGroup();
    group->x = 427;
    group->y = 240;
    auto ground = pf.display.newImage("Ground01.png", 0, 0, group.get());  // 854 x 854

    const Pose poses[] = {
        {"upright, zoomed in", 0, 1.5f, 1.5f},
        {"upright, uneven", 0, 2.5f, 0.8f},
        {"turned a half", 180, 1.2f, 1.2f},
        {"mirrored", 0, -1.3f, 1.3f},
        {"turned", 30, 1.4f, 1.4f},
        {"turned a quarter", 90, 1.6f, 1.6f},
        {"sheared", 20, 1.5f, 1.0f, 35, 0.6f},
        {"far beyond the target", 10, 12, 12},
    };
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        {
            tv::Renderer renderer(sdl, pf.assets, pf.fonts);
            for (const Pose& pose : poses) {
                ground->rotation = pose.rotation;
                ground->xScale = pose.xScale;
                ground->yScale = pose.yScale;
                group->rotation = pose.groupRotation;
                group->xScale = pose.groupXScale;
                renderer.draw(pf.display.stage());
                SDL_RenderFlush(sdl);
                EXPECT_TRUE(litAt(surface, w / 2, h / 2)) << pose.name << " at " << w << " x " << h;
            }
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::filesystem::remove_all(dir);
}
