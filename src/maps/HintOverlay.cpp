#include "maps/HintOverlay.h"

#include <array>
#include <utility>

#include "app/Game.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// The status bar's controls, as the bar lays them out (centres in screen points).
constexpr float kStatusBarX = 35;
constexpr std::array<std::pair<const char*, float>, 6> kHintLevels{{
    {N_("End turn"), 40},                 // the turn symbol
    {N_("Arm for attack"), 120},          // the armed button
    {N_("Go to next active tank"), 190},  // the next button
    {N_("Change zoom view"), 260},        // the zoom button
    {N_("Purchase more units"), 330},     // where the buy button appears
    {N_("Quit and other options"), 440},  // the menu button
}};

constexpr float kArrowScale = 0.8f;
constexpr float kTextSize = 35;
constexpr float kGap = 6;  // between the bar and the arrow, and the arrow and its text

void addHint(Game& g, tv::Group& help, const std::string& hint, float y) {
    const float barRight = kStatusBarX + g.pf.assets.imageSize("StatusBar.png").x / 2;
    auto arrow = g.pf.display.newImage("Arrow.png", 0, y, &help);
    arrow->xScale = arrow->yScale = kArrowScale;  // the picture points left unturned
    const float arrowW = arrow->width() * kArrowScale;
    arrow->x = barRight + kGap + arrowW / 2;

    auto text = g.pf.display.newText(tv::tr(hint), 0, y, tv::Font::Calibri, kTextSize, &help);
    text->color = tv::Color{255, 255, 255};
    text->x = arrow->x + arrowW / 2 + kGap + text->width() / 2;  // left edge just right of the arrow
}

}  // namespace

std::shared_ptr<tv::Group> hintOverlay(Game& g) {
    for (const auto& child : g.pf.display.stage().children())
        if (child->name == kHintGroupName && child->kind() == tv::DisplayKind::Group)
            return std::static_pointer_cast<tv::Group>(child);
    return nullptr;
}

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
