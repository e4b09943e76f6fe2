// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/BattleKeys.h"

#include "game/Game.h"
#include "battle/input/Camera.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr float kPanStepX = tv::Platform::kScreenW / 10;
constexpr float kPanStepY = tv::Platform::kScreenH / 10;

struct KeyBinding {
    const char* keys[2];
    const char* caption;
    std::shared_ptr<tv::DisplayObject> (*button)(const BattleScreen&);
};

template <auto Member>
std::shared_ptr<tv::DisplayObject> buttonOf(const BattleScreen& s) {
    return s.*Member;
}

// The buttons' keys; the first key of each is the one its tooltip names. A letter is the same
// in every language; the names of the other keys are translated where the tooltip shows them.
const KeyBinding kBindings[] = {
    {{"enter", "e"}, N_("Enter / E"), buttonOf<&BattleScreen::turnSymbol>},
    {{"space", "f"}, N_("Space / F"), buttonOf<&BattleScreen::armedButton>},
    {{"tab", "n"}, N_("Tab / N"), buttonOf<&BattleScreen::nextButton>},
    {{"z", nullptr}, N_("Z or the wheel"), buttonOf<&BattleScreen::zoomButton>},
    {{"b", nullptr}, "B", buttonOf<&BattleScreen::buyButton>},
    {{"m", nullptr}, "M", buttonOf<&BattleScreen::overviewButton>},
    {{"back", nullptr}, N_("Escape"), buttonOf<&BattleScreen::menuButton>},
};

bool panKey(Game& g, const std::string& name) {
    float dx = name == "left" ? kPanStepX : name == "right" ? -kPanStepX : 0;
    float dy = name == "up" ? kPanStepY : name == "down" ? -kPanStepY : 0;
    if (dx == 0 && dy == 0) return false;
    if (g.battle.GameObjects && g.battle.GameObjects->onTouch)  // only while a drag would move it
        moveWorldLayer(g, g.battle.GameObjects->x + dx, g.battle.GameObjects->y + dy);
    return true;
}

}  // namespace

bool pressButton(const std::shared_ptr<tv::DisplayObject>& button) {
    if (!button || !button->onTap || !button->isShown()) return false;
    tv::TapHandler fn = button->onTap;  // the handler may take itself off
    tv::Vec2 at = button->localToScreen({0, 0});
    fn(tv::TapEvent{at.x, at.y, button.get()});
    return true;
}

std::shared_ptr<tv::DisplayObject> buttonForKey(Game& g, const std::string& keyName) {
    for (const KeyBinding& b : kBindings)
        for (const char* key : b.keys)
            if (key && keyName == key) return b.button(g.battleScreen);
    return nullptr;
}

const char* keyCaptionFor(Game& g, const tv::DisplayObject& button) {
    for (const KeyBinding& b : kBindings)
        if (b.button(g.battleScreen).get() == &button) return b.caption;
    return "";
}

bool battleKey(Game& g, const tv::KeyEvent& ev) {
    if (panKey(g, ev.keyName)) return true;
    auto button = buttonForKey(g, ev.keyName);
    if (!button) return false;
    pressButton(button);
    return true;
}

}  // namespace tarvoss
