// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/UnitDetails.h"

#include <cmath>

#include "game/Game.h"
#include "game/QuitPromptState.h"
#include "game/Widgets.h"
#include "battle/rules/HitNumbers.h"
#include "battle/model/Catalogue.h"
#include "battle/input/BattleKeys.h"
#include "battle/rules/Onlooker.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Tells the player what lies under a resting pointer. onPointerHover notes where the pointer came
// to rest and when, and hides what was shown; updateHoverInfo waits until kHoverRestMs has passed,
// then looks for a status-bar button first and a unit second. The text and unit on show are
// remembered in DesktopView, so a box is rebuilt only when they change. unitDetailsText finds the
// words and holds back from the other side what a friendly viewer may read.
constexpr float kStillSlop = 3;  // a pointer moving less than this still rests
constexpr float kLineHeight = 19, kPanelW = 190, kPanelPad = 8;

// Colours without a team are friendly to themselves alone: two units with Team::None do not count
// as allies.
bool friendlyTo(const Game& g, const Unit& u, Colour colour) {
    if (u.colour == colour) return true;
    const Team team = g.battle.colour(colour).team;
    return team != Team::None && u.team == team;
}

// A type without a catalogue row goes by its own string, and a decoy whose lookLike has no row
// keeps its own name.
std::string nameOf(const Unit& u, bool own, tv::Wording say) {
    const UnitSpec* spec = u.type.row();
    if (!spec) return u.type.str();
    if (!own && isDecoy(*spec))  // a decoy passes for what it looks like
        if (const UnitSpec* looks = unitSpec(spec->lookLike)) spec = looks;
    if (spec->isBase) return say(N_("BASE"), {});
    if (spec->isWall) return say(N_("WALL"), {});
    return say(std::string(spec->displayName).c_str(), {});
}

// A decoy seen by the other side shows the lives and level of the unit it imitates, unhurt.
bool passesForAnother(const Unit& u, bool own) {
    const UnitSpec* spec = u.type.row();
    return !own && spec && isDecoy(*spec);
}

std::shared_ptr<tv::Group> boxedLines(Game& g, const std::string& text, tv::Vec2 nearPoint, const char* name) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    // Text with three line breaks has four lines, so the panel is 4 * 19 + 2 * 8 = 92 high.
    const float h = lines * kLineHeight + 2 * kPanelPad;
    const float w = kPanelW;
    // Beside the pointer, kept on the screen.
    float x = std::min(nearPoint.x + 20 + w / 2, tv::Platform::kScreenW - w / 2 - 2);
    // The centre lies half a height below the pointer, which puts the box's top level with it,
    // unless the clamp has to keep the box 2 units inside the screen.
    float y = std::clamp(nearPoint.y + h / 2, h / 2 + 2, tv::Platform::kScreenH - h / 2 - 2);
    auto group = g.pf.display.newGroup();
    group->name = name;
    addPanel(g, *group, {x, y}, {w, h});
    addLabel(g, *group, text, {x, y}, 17);
    return group;
}

// Empty slots and hidden buttons are passed over, so the list may name buttons the bar does not
// have at the moment.
const tv::DisplayObject* statusButtonAt(Game& g, tv::Vec2 p) {
    const BattleScreen& s = g.battleScreen;
    for (const tv::DisplayObject* b :
         {static_cast<const tv::DisplayObject*>(s.turnSymbol.get()), static_cast<const tv::DisplayObject*>(s.armedButton.get()),
          static_cast<const tv::DisplayObject*>(s.nextButton.get()), static_cast<const tv::DisplayObject*>(s.zoomButton.get()),
          static_cast<const tv::DisplayObject*>(s.buyButton.get()), static_cast<const tv::DisplayObject*>(s.overviewButton.get()),
          static_cast<const tv::DisplayObject*>(s.menuButton.get())})
        if (b && b->isShown() && b->screenBounds().contains(p)) return b;
    return nullptr;
}

const Unit* unitAt(Game& g, tv::Vec2 p) {
    const Unit* found = nullptr;
    for (const UnitPtr& u : g.battle.tankObjects)  // later records are drawn on top
        if (u && u->view && onlookerSees(g, *u) && u->view->screenBounds().contains(p)) found = u.get();
    return found;
}

bool hoverAllowed(const Game& g) {
    return g.app.screen == "battle" && !quitPromptShown(g) && !g.battleScreen.desk.overview &&
           onlooker(g) != Colour::None;
}

}  // namespace

std::string unitDetailsText(const Game& g, const Unit& u, Colour viewer, tv::Wording say) {
    const bool own = friendlyTo(g, u, viewer);
    auto line = [say](const char* english, std::initializer_list<std::string> values) {
        return "\n" + say(english, values);
    };
    auto lives = [&](int left, int of) {
        return line(N_("lives %1 of %2"), {std::to_string(left), std::to_string(of)});
    };
    auto level = [&](int n) { return line(N_("level %1"), {std::to_string(n)}); };
    std::string text = nameOf(u, own, say) + " (" + say(colourText(u.colour).c_str(), {}) + ")";
    if (passesForAnother(u, own)) {
        const UnitSpec* looks = unitSpec(u.type.row()->lookLike);
        // The full number stands on both sides: a decoy of a unit with 5 lives reads "lives 5 of
        // 5" even after a hit, so damage does not give it away. Without a row for the imitated
        // unit, its own initial lives are used.
        const int full = looks ? looks->lives : u.livesinitial;
        return text + lives(full, full) + level(1);
    }
    // A last hit can take lives below zero: -2 of 10 is shown as 0 of 10.
    text += lives(std::max(u.lives, 0), u.livesinitial);
    if (own) {
        text += line(N_("moves %1, shots %2 left"), {std::to_string(u.moves), std::to_string(u.shots)});
        text += line(N_("experience %1"), {std::to_string(u.XP)});
    }
    return text + level(unitLevel(u));
}

void onPointerHover(Game& g, const tv::HoverEvent& ev) {
    DesktopView& d = g.battleScreen.desk;
    tv::Vec2 p{ev.x, ev.y};
    // Measured from the stored rest point, not from the last event, so a slow drift still counts:
    // from x 100 a step to 102 is ignored, but the next one to 104 is 4 away and starts the wait
    // again.
    if (d.pointerKnown && std::hypot(p.x - d.pointer.x, p.y - d.pointer.y) < kStillSlop) return;
    d.pointer = p;
    d.pointerKnown = true;
    d.pointerSinceMs = g.pf.clock.nowMs();
    hideHoverInfo(g);
}

// Clearing the texts matters as much as removing the boxes: updateHoverInfo compares against them
// and would otherwise take a removed box for one still on show.
void hideHoverInfo(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    if (d.tooltip) d.tooltip->removeSelf();
    if (d.panel) d.panel->removeSelf();
    d.tooltip = d.panel = nullptr;
    d.tooltipText.clear();
    d.panelText.clear();
    d.panelUnit = 0;
}

void updateHoverInfo(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    // Checked before the pointer's rest, so a box goes away when the quit prompt or the map
    // overview comes up, even if the pointer never moves.
    if (!hoverAllowed(g)) {
        hideHoverInfo(g);
        return;
    }
    if (!d.pointerKnown || g.pf.clock.nowMs() - d.pointerSinceMs < kHoverRestMs) return;
    if (const tv::DisplayObject* button = statusButtonAt(g, d.pointer)) {
        std::string caption = keyCaptionFor(g, *button);
        if (d.tooltipText != caption && !caption.empty()) {
            // Has to come before the new text is stored, because it clears tooltipText.
            hideHoverInfo(g);
            d.tooltipText = caption;
            d.tooltip = boxedLines(g, tv::tr("Key: %1", {tv::tr(caption)}), d.pointer, "keyTooltip");
        }
        return;
    }
    const auto& bar = g.battleScreen.statusBarImage;
    const bool overBar = bar && bar->isShown() && bar->screenBounds().contains(d.pointer);
    const Unit* u = overBar ? nullptr : unitAt(g, d.pointer);  // a unit under the bar is not pointed at
    if (!u) {
        hideHoverInfo(g);
        return;
    }
    std::string text = unitDetailsText(g, *u, onlooker(g));
    // The id is compared too, since two units can read alike. A changed text, such as a life lost
    // under a resting pointer, rebuilds the panel.
    if (text == d.panelText && d.panelUnit == u->id) return;
    hideHoverInfo(g);
    d.panelText = text;  // kept in English for the dump; the panel is drawn in the player's language
    d.panelUnit = u->id;
    d.panel = boxedLines(g, unitDetailsText(g, *u, onlooker(g), tv::tr), d.pointer, "unitPanel");
}

}  // namespace tarvoss
