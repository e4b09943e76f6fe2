// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots: the stage drawn by the software renderer onto a plain surface, so they work
// headless, with no display and even without SDL's video subsystem.
#include "platform/Platform.h"
#include "platform/sdl/SoftwareCanvas.h"

namespace tv {

bool Platform::render() {
    if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>(assets, fonts, pixelsW_, pixelsH_);
    return drawStage([this](const Group& stage) { return canvas_->draw(stage); });
}

bool Platform::screenshot(const std::filesystem::path& png, std::string* why) {
    if (render()) return canvas_->savePng(png, why);
    if (why) *why = "no surface to draw on";
    return false;
}

}  // namespace tv
