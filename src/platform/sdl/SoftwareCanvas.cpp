#include "platform/sdl/SoftwareCanvas.h"

#include <SDL_image.h>

#include "platform/Platform.h"
#include "platform/sdl/Renderer.h"

namespace tv {

SoftwareCanvas::SoftwareCanvas(Assets& assets, Fonts& fonts, int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_, assets, fonts, surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();  // its textures go before the SDL renderer that owns them
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareCanvas::draw(const Group& stage) {
    if (!renderer_) return false;
    renderer_->draw(stage);
    SDL_RenderFlush(sdl_);
    return true;
}

bool SoftwareCanvas::savePng(const std::filesystem::path& png) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, png.string().c_str()) == 0) return true;
    SDL_Log("screenshot %s not written: %s", png.string().c_str(), IMG_GetError());
    return false;
}

}  // namespace tv
