// SPDX-License-Identifier: GPL-3.0-or-later
// Wrecks stay on the battlefield for a while: a unit destroyed in round k is cleared at the
// end of round k + 2; a decoy (which starts two rounds on) at the end of round k; a wall
// (three rounds on) at the first end of round after it falls. Bases stay for good.
#include "battle/turns/Wrecks.h"

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/model/World.h"
#include "battle/turns/Victory.h"

namespace tarvoss {

namespace {

constexpr int kRoundsToClear = 3;

}  // namespace

void removeDeadTanks(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !u->view || u->lives > 0 || isBase(*u)) continue;
        ++u->removeN;
        u->alpha() = 1;
        if (u->removeN < kRoundsToClear) continue;
        u->x() = kOffMapX;
        // Cleared wrecks take no further part; left on, their bodies would pile up off the map
        // and push each other about for ever, keeping the physics busy every frame.
        if (tv::Body* body = u->view->body()) body->setEnabled(false);
    }
}

}  // namespace tarvoss
