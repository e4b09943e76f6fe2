// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/HitNumbers.h"

#include <algorithm>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/Onlooker.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr double kRiseMs = 1200;
constexpr float kRise = 40;
constexpr float kTextSize = 26;

// Chosen from the English text, so a translated label keeps its colour. Losses and DESTROYED share
// the last one.
tv::Color colourFor(const std::string& text) {
    if (text[0] == '+') return {90, 230, 90};
    if (text.rfind("LEVEL", 0) == 0) return {255, 220, 60};
    return {255, 70, 50};
}

// text is the English (kept for the dump), shown is what the player reads.
void showFloating(Game& g, const Unit& u, const std::string& text, const std::string& shown) {
    if (!g.battle.GameObjects) return;
    auto label =
        g.pf.display.newText(shown, u.x(), u.y() - 30, tv::Font::Calibri, kTextSize, g.battle.GameObjects.get());
    label->name = "hitNumber";
    label->color = colourFor(text);
    // The tween's callback holds the label weakly, so it neither keeps it alive nor fails if the
    // label has gone before the rise ends.
    std::weak_ptr<tv::Text> weak = label;
    tv::TweenSpec rise;
    rise.time = kRiseMs;
    rise.y = label->y - kRise;
    rise.alpha = 0;
    rise.onComplete = [weak] {
        if (auto l = weak.lock()) l->removeSelf();
    };
    g.pf.clock.to(label, std::move(rise));
    g.battleScreen.desk.floating.push_back({label, u.id, text});
}

std::string signed1(int delta) { return (delta > 0 ? "+" : "\xE2\x88\x92") + std::to_string(std::abs(delta)); }

}  // namespace

// Derived from hit points, as levelUpCheck adds one to livesinitial each time: 5 in the catalogue
// and 7 now gives level 3. Anything else that raises livesinitial counts as a level too; a unit
// without a catalogue row is level 1.
int unitLevel(const Unit& u) {
    const UnitSpec* spec = u.type.row();
    if (!spec) return 1;
    return std::max(1, 1 + u.livesinitial - spec->lives);
}

std::string hitFeedback(int livesBefore, int livesInitialBefore, const Unit& now, tv::Wording say) {
    // Tested first because a level-up also adds a life: going from 3 of 5 to 4 of 6 would
    // otherwise show as "+1". A unit that levelled but is now dead goes on to the tests below.
    if (now.livesinitial > livesInitialBefore && now.lives > 0)
        return say(N_("LEVEL %1"), {std::to_string(unitLevel(now))});
    if (livesBefore > 0 && now.lives <= 0) return say(N_("DESTROYED"), {});
    if (now.lives != livesBefore) return signed1(now.lives - livesBefore);
    return "";
}

void updateHitNumbers(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    if (g.pf.display.unseen) {  // they only show; once seen again, changes count from then on
        d.memory.clear();
        return;
    }
    // Forgets labels that are destroyed or no longer in a group.
    std::erase_if(d.floating, [](const FloatingNumber& f) { return f.view.expired() || !f.view.lock()->parent(); });
    for (const UnitPtr& u : g.battle.tankObjects) {
        // Memory is indexed by id, and a negative one would become a huge index in the cast below.
        if (!u || !u->view || u->id < 0) continue;
        const auto at = static_cast<std::size_t>(u->id);
        // Grown before the reference is taken, since a resize can move the entries. New ones start
        // empty, which marks a unit not seen before.
        if (at >= d.memory.size()) d.memory.resize(at + 1);
        std::optional<UnitMemory>& memory = d.memory[at];
        if (!memory) {  // a unit just bought or placed: nothing changed yet
            memory = UnitMemory{u->lives, u->livesinitial};
            continue;
        }
        // The copy is needed because the entry is overwritten at once, before the onlooker test: a
        // change nobody saw is then not shown late, when the unit comes into view.
        const UnitMemory before = *memory;
        *memory = {u->lives, u->livesinitial};
        if (before.lives == u->lives && u->livesinitial <= before.livesinitial) continue;  // no news
        // Worded twice: in English for the colour and the record, then through tv::tr for the
        // player.
        std::string text = hitFeedback(before.lives, before.livesinitial, *u);
        if (!text.empty() && onlookerSees(g, *u))
            showFloating(g, *u, text, hitFeedback(before.lives, before.livesinitial, *u, tv::tr));
    }
}

}  // namespace tarvoss
