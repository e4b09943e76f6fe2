// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Caption.h"

#include "game/Game.h"

namespace tarvoss {

namespace {

// The backing grows with the text. Its side margin stays inside the gap between a hint and
// its arrow, so that the two never overlap.
constexpr float kBackingAlpha = 0.45f;
constexpr float kPadXPerPoint = 0.16f;
constexpr float kPadYPerPoint = 0.06f;
constexpr float kRadiusPerPoint = 0.25f;

}  // namespace

std::shared_ptr<tv::Text> newCaption(Game& g, const std::string& text, float x, float y, tv::Font font, float size,
                                     tv::Group* parent) {
    auto caption = g.pf.display.newText(text, x, y, font, size, parent);
    caption->color = tv::Color{255, 255, 255};
    caption->backing.shown = true;
    caption->backing.fill = tv::Color{0, 0, 0};
    caption->backing.alpha = kBackingAlpha;
    caption->backing.padX = kPadXPerPoint * size;
    caption->backing.padY = kPadYPerPoint * size;
    caption->backing.cornerRadius = kRadiusPerPoint * size;
    return caption;
}

}  // namespace tarvoss
