// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stage drawn by SDL's software renderer onto a surface of w x h pixels (the 854 x 480
// screen stretched over it), needing no display.
// The surface, the renderer and its picture and text caches are kept between frames, so a
// frame after the first only draws.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tv {

class Assets;
class Fonts;
class Group;
class Renderer;

class SoftwareCanvas {
public:
    SoftwareCanvas(Assets& assets, Fonts& fonts, int w, int h);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    // Draws the stage onto the surface; false when no surface could be made.
    bool draw(const Group& stage);
    // The surface as drawn last, written as a PNG; false with the reason in *why.
    bool savePng(const std::filesystem::path& png, std::string* why = nullptr) const;
    const SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace tv
