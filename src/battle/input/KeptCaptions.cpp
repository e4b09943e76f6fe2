// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/KeptCaptions.h"

#include <algorithm>

#include "game/Game.h"
#include "battle/input/StatusBar.h"

namespace tarvoss {

namespace {

constexpr float kMargin = 4;

// How far a span [from, from + size] must move to lie within [low, high]; a span too long for
// it keeps its start at low.
float shiftInto(float from, float size, float low, float high) {
    if (from < low || size > high - low) return low - from;
    if (from + size > high) return high - (from + size);
    return 0;
}

// The box the screen offers a caption: right of the status bar, a small margin from each edge.
tv::Rect captionArea(Game& g) {
    const float left = statusBarRight(g) + kMargin;
    return {left, kMargin, tv::Platform::kScreenW - kMargin - left, tv::Platform::kScreenH - 2 * kMargin};
}

void placeKept(Game& g, const KeptCaption& kept) {
    auto text = kept.text.lock();
    if (!text || !text->parent()) return;
    text->x = kept.place.x;
    text->y = kept.place.y;
    const tv::Rect box = text->drawnScreenBounds();
    const tv::Rect area = captionArea(g);
    const tv::Vec2 shift{shiftInto(box.x, box.w, area.x, area.x + area.w), shiftInto(box.y, box.h, area.y, area.y + area.h)};
    if (shift.x == 0 && shift.y == 0) return;
    const tv::Vec2 centre = text->localToScreen({0, 0});
    const tv::Vec2 moved = text->parent()->screenToLocal({centre.x + shift.x, centre.y + shift.y});
    text->x = moved.x;
    text->y = moved.y;
}

}  // namespace

void keepOnScreen(Game& g, const std::shared_ptr<tv::Text>& caption) {
    if (!caption) return;
    g.battle.keptCaptions.push_back({caption, {caption->x, caption->y}});
}

void placeKeptCaptions(Game& g) {
    auto& kept = g.battle.keptCaptions;
    std::erase_if(kept, [](const KeptCaption& k) {
        auto text = k.text.lock();
        return !text || !text->parent();  // faded out and removed
    });
    for (const KeptCaption& k : kept) placeKept(g, k);
}

}  // namespace tarvoss
