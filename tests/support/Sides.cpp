// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Sides.h"

#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "screens/MainMenu.h"

namespace testing_support {

namespace {

const char* playerOf(char letter) {
    switch (letter) {
        case 'H': return "Human";
        case 'C':
        case 'V': return "Computer";
        default: return "None";
    }
}

}  // namespace

void setPlayers(tarvoss::Game& g, std::string_view letters) {
    for (std::size_t i = 0; i < 4; ++i) {
        const char letter = i < letters.size() ? letters[i] : 'N';
        tarvoss::ColourState& c = g.battle.colour(tarvoss::BattleState::kColours[i]);
        c.player = playerOf(letter);
        c.computer = letter == 'V' ? "Veteran" : "Standard";
    }
}

void openSkirmish(tarvoss::Game& g, int map, std::string_view players, int fog) {
    tarvoss::closeMainMenu(g);
    setPlayers(g, players);
    g.battle.FogOfWarFlag = fog;
    g.battle.mapSelected = map;
    tarvoss::addGameScreen(g);
}

}  // namespace testing_support
