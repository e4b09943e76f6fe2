// Screenshots: the stage drawn by the software renderer onto a plain surface, so they work
// headless, with no display and even without SDL's video subsystem.
#include <SDL_image.h>

#include "platform/Platform.h"
#include "platform/sdl/Renderer.h"

namespace tv {

bool saveScreenshot(const Group& stage, Assets& assets, Fonts& fonts, const std::filesystem::path& png) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Platform::kScreenW),
                                                          static_cast<int>(Platform::kScreenH), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool saved = false;
    if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface)) {
        {
            Renderer renderer(sdl, assets, fonts);
            renderer.draw(stage);
            SDL_RenderFlush(sdl);
        }
        saved = IMG_SavePNG(surface, png.string().c_str()) == 0;
        if (!saved) SDL_Log("screenshot %s not written: %s", png.string().c_str(), IMG_GetError());
        SDL_DestroyRenderer(sdl);
    }
    SDL_FreeSurface(surface);
    return saved;
}

bool Platform::screenshot(const std::filesystem::path& png) {
    return saveScreenshot(display.stage(), assets, fonts, png);
}

}  // namespace tv
