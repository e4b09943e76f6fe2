// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ProgressCover.h"

#include <algorithm>

#include "game/Game.h"

namespace tarvoss {

namespace {

// Builds the cover as one display group holding picture, title, frame and bar, then shows progress
// by resizing and shifting the bar alone. showProgress dereferences both pointers in the cover, so
// it needs one that makeProgressCover has filled.
constexpr float kBarWidth = 500, kBarHeight = 24, kBarY = 300;

}  // namespace

ProgressCover makeProgressCover(Game& g, const std::string& title) {
    ProgressCover c;
    const float cx = tv::Platform::kScreenW / 2, cy = tv::Platform::kScreenH / 2;
    c.layer = g.pf.display.newGroup();
    c.layer->name = "resumeCover";
    g.pf.display.newImage("CoverScreen.png", cx, cy, c.layer.get());
    auto text = g.pf.display.newText(title, cx, 200, tv::Font::Stencil, 50, c.layer.get());
    text->color = {255, 255, 255};
    auto frame = g.pf.display.newRoundedRect(cx, kBarY, kBarWidth + 6, kBarHeight + 6, 6, c.layer.get());
    frame->fill = {0, 0, 0};
    frame->stroke = {255, 255, 255};
    frame->strokeWidth = 2;
    c.fill = g.pf.display.newRect(cx, kBarY, kBarWidth, kBarHeight, c.layer.get());
    c.fill->fill = {220, 200, 60};
    c.fill->name = "resumeProgress";
    showProgress(c, 0);  // empty until the first steps are played
    return c;
}

void showProgress(const ProgressCover& c, double progress) {
    c.layer->toFront();
    // The floor of 0.01 keeps a bar 5 wide even at progress 0.
    c.fill->w = static_cast<float>(kBarWidth * std::max(progress, 0.01));
    // Shapes are placed by their centre, so x moves left by half the missing width to hold the
    // left edge still: at 0.5 the bar is 250 wide and shifts by 125.
    c.fill->x = tv::Platform::kScreenW / 2 - (kBarWidth - c.fill->w) / 2;
}

}  // namespace tarvoss
