// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Onlooker.h"

#include "game/Game.h"

namespace tarvoss {

namespace {

bool coverUp(const Game& g) {
    const auto& cover = g.battleScreen.coverScreen;
    return cover && cover->parent() && cover->shownAlpha() > 0;
}

bool drawnOnScreen(const tv::DisplayObject& obj) {
    for (const tv::DisplayObject* o = &obj; o; o = o->parent())
        if (o->shownAlpha() <= 0) return false;
    return true;
}

}  // namespace

Colour loneHuman(const Game& g) {
    Colour human = Colour::None;
    for (Colour c : kEveryColour) {
        if (g.battle.colour(c).player != "Human") continue;
        if (human != Colour::None) return Colour::None;
        human = c;
    }
    return human;
}

Colour onlooker(const Game& g) {
    const BattleScreen& s = g.battleScreen;
    if (s.desk.watch.active) return s.desk.watch.onlooker;
    if (!s.human.attached || coverUp(g) || s.computer.running) return Colour::None;
    return g.battle.WhoseTurn;
}

bool onlookerSees(const Game& g, const Unit& u) {
    // What is drawn is what the onlooker sees: the fog of the colour in turn in its own turn,
    // the watcher's fog drawn over a computer's turn.
    return onlooker(g) != Colour::None && u.view && u.view->parent() && drawnOnScreen(*u.view);
}

}  // namespace tarvoss
