// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ComputerPlayer.h"

#include "ai/veteran/VeteranTurn.h"
#include "battle/model/BattleState.h"
#include "game/Game.h"

namespace tarvoss {

// Routes the turn's start and each later action by asking veteranPlays afresh, so neither call
// remembers the other's choice.
void beginComputerTurn(Game& g) {
    if (veteranPlays(g)) veteranTurn(g);
    else if (ownsLiveBase(g)) computerBuy(g);
}

void nextComputerAction(Game& g) {
    if (veteranPlays(g)) veteranStep(g);
    else computerShoot(g);
}

}  // namespace tarvoss
