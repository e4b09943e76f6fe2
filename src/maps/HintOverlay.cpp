// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/HintOverlay.h"

#include <array>
#include <utility>

#include "game/Caption.h"
#include "game/Game.h"
#include "battle/input/StatusBar.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// The status bar's controls a hint can name, at the bar's own heights.
constexpr std::array<std::pair<const char*, float>, 6> kHintLevels{{
    {N_("End turn"), kTurnSymbolY},
    {N_("Arm for attack"), kArmedButtonY},
    {N_("Go to next active tank"), kNextButtonY},
    {N_("Change zoom view"), kZoomButtonY},
    {N_("Purchase more units"), kBuyButtonY},  // where the buy button appears
    {N_("Quit and other options"), kMenuButtonY},
}};

constexpr float kArrowScale = 0.8f;
constexpr float kTextSize = 35;
constexpr float kGap = 6;  // between the bar and the arrow, and the arrow and its text

void addHint(Game& g, tv::Group& help, const std::string& hint, float y) {
    const float barRight = statusBarRight(g);
    auto arrow = g.pf.display.newImage("Arrow.png", 0, y, &help);
    arrow->xScale = arrow->yScale = kArrowScale;  // the picture points left unturned
    const float arrowW = arrow->width() * kArrowScale;
    arrow->x = barRight + kGap + arrowW / 2;

    auto text = newCaption(g, tv::tr(hint), 0, y, tv::Font::Calibri, kTextSize, &help);
    text->x = arrow->x + arrowW / 2 + kGap + text->width() / 2;  // left edge just right of the arrow
}

}  // namespace

float hintLevel(const std::string& hint) {
    for (const auto& [text, y] : kHintLevels)
        if (hint == text) return y;
    return -1;
}

void fadeOutAndRemove(Game& g, const tv::ObjectPtr& obj, double ms) {
    if (!obj) return;
    std::weak_ptr<tv::DisplayObject> weak = obj;
    tv::TweenSpec spec;
    spec.time = ms;
    spec.alpha = 0.0f;
    spec.onComplete = [weak] {
        auto o = weak.lock();
        if (!o) return;
        if (o->kind() == tv::DisplayKind::Group) {
            auto& group = static_cast<tv::Group&>(*o);
            while (group.numChildren() > 0) {
                auto child = group.children().back();  // held, so it outlives its removal
                child->removeSelf();
            }
        }
        o->removeSelf();
    };
    g.pf.clock.to(obj, std::move(spec));
}

void showHints(Game& g, const std::vector<std::string>& hints) {
    if (auto old = hintOverlay(g)) old->removeSelf();  // a battle left before its hints faded
    auto help = g.pf.display.newGroup();  // on the stage: it does not pan or zoom with the world
    help->name = kHintGroupName;
    help->alpha = 1;
    for (const auto& hint : hints) {
        const float y = hintLevel(hint);
        if (y >= 0) addHint(g, *help, hint, y);
    }
    fadeOutAndRemove(g, help, kHintFadeMs);
}

}  // namespace tarvoss
