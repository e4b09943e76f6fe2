// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/SeenEnemy.h"

#include "game/Game.h"

namespace tarvoss {

// Judged from WhoseTurn, so the answer for one unit can change with the turn.
bool isSeenEnemy(const Game& g, const Unit& u) {
    return u.view && u.colour != g.battle.WhoseTurn && u.lives > 0 && u.alpha() > 0 && u.team != allianceKey(g);
}

}  // namespace tarvoss
