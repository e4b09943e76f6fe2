// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BattleFixture.h"

#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/model/World.h"
#include "battle/turns/BattleOpening.h"
#include "driver/StateDump.h"
#include "support/Sides.h"

namespace testing_support {

// Opens battles for tests and plays rounds in them by taps. Both ways of opening go through
// setSides() first, which closes the main menu and writes players, teams and fog. openSkirmish()
// then leaves the map to addGameScreen(), while openCustom() resets the battle, makes an empty
// world and lets the test fill it before the opening runs.
void BattleTest::setSides(const std::string& players, const std::string& teams, int fog) {
    tarvoss::closeMainMenu(g());
    setPlayers(g(), players);
    // All four colours index into teams, so it needs four characters; one that names no team
    // becomes Team::None.
    for (std::size_t i = 0; i < 4; ++i) b().colour(tarvoss::kEveryColour[i]).team = tarvoss::teamLettered(teams[i]).value_or(tarvoss::Team::None);
    b().FogOfWarFlag = fog;
}

void BattleTest::openSkirmish(int map, const std::string& players, const std::string& teams, int fog) {
    setSides(players, teams, fog);
    b().mapSelected = map;
    tarvoss::addGameScreen(g());
}

void BattleTest::openCustom(const std::string& players, const std::function<void(tarvoss::Game&)>& lay,
                            const std::string& teams, int fog) {
    setSides(players, teams, fog);
    tarvoss::resetBattle(g());
    tarvoss::newWorld(g(), "Test", 3416, 3416, "Ground01.png");
    // Comes before lay(), so money that a test hands out there isn't wiped.
    tarvoss::zeroMoney(g());
    lay(g());
    tarvoss::openBattle(g());
}

tv::DisplayObject* BattleTest::shown(const std::string& name) { return tarvoss::findShownObject(g(), name); }

void BattleTest::playRoundRedBlue() {
    endTurnByTap();   // Red's turn ends: Blue's cover
    takeTurnByTap();
    endTurnByTap();   // Blue's turn ends; Yellow and Green pass; the round closes
    takeTurnByTap();  // Red takes the next round's turn
}

int BattleTest::unitsWithTouchHandler() {
    int n = 0;
    for (const auto& u : b().tankObjects)
        if (u->view->onTouch) ++n;
    return n;
}

}  // namespace testing_support
