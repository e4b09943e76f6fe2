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

std::string loneHuman(const Game& g) {
    std::string human;
    for (const char* name : BattleState::kColours) {
        if (g.battle.colour(name).player != "Human") continue;
        if (!human.empty()) return "";
        human = name;
    }
    return human;
}

std::string onlooker(const Game& g) {
    const BattleScreen& s = g.battleScreen;
    if (s.desk.watch.active) return s.desk.watch.onlooker;
    if (!s.human.attached || coverUp(g) || s.computer.running) return "";
    return g.battle.WhoseTurn;
}

bool onlookerSees(const Game& g, const Unit& u) {
    // What is drawn is what the onlooker sees: the fog of the colour in turn in its own turn,
    // the watcher's fog drawn over a computer's turn.
    return !onlooker(g).empty() && u.view && u.view->parent() && drawnOnScreen(*u.view);
}

}  // namespace tarvoss
