// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a battle for the record tests, as the setup screen's Start would.
#include "screens/MainMenu.h"
#include "battle/turns/BattleOpening.h"
#include "support/HeadlessGame.h"

namespace record_fixture {

// players: one letter per colour, Red Blue Yellow Green: H, C or N.
inline void openSkirmish(testing_support::HeadlessGame& game, int map, const char* players, int fog = 1) {
    auto& g = game.g();
    tarvoss::closeMainMenu(g);
    for (int i = 0; i < 4; ++i) {
        const char l = players[i];
        tarvoss::ColourState& c = g.battle.colour(tarvoss::BattleState::kColours[i]);
        c.player = l == 'H' ? "Human" : l == 'C' || l == 'V' ? "Computer" : "None";
        c.computer = l == 'V' ? "Veteran" : "Standard";
    }
    g.battle.FogOfWarFlag = fog;
    g.battle.mapSelected = map;
    tarvoss::addGameScreen(g);
}

}  // namespace record_fixture
