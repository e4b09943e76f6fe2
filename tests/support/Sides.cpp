// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Sides.h"

#include "battle/model/BattleState.h"
#include "battle/model/PlayerLetters.h"
#include "battle/turns/BattleOpening.h"
#include "screens/MainMenu.h"

namespace testing_support {

void setPlayers(tarvoss::Game& g, std::string_view letters) { tarvoss::setPlayers(g.battle, letters); }

// The menu closes first, and the players, fog and map are all written into the battle before
// addGameScreen runs, because that call is handed nothing but the game.
void openSkirmish(tarvoss::Game& g, int map, std::string_view players, int fog) {
    tarvoss::closeMainMenu(g);
    setPlayers(g, players);
    g.battle.FogOfWarFlag = fog;
    g.battle.mapSelected = map;
    tarvoss::addGameScreen(g);
}

}  // namespace testing_support
