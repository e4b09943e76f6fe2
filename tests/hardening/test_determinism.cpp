// SPDX-License-Identifier: GPL-3.0-or-later
// The same seed and the same input give the same game: a battle with moves, shots and a
// computer's turn, played twice.
#include <gtest/gtest.h>

#include "screens/MainMenu.h"
#include "battle/turns/BattleOpening.h"
#include "support/HeadlessGame.h"

namespace {

std::string playBattle(std::uint64_t seed) {
    testing_support::HeadlessGame game(testing_support::HeadlessGame::Setup{.seed = seed});
    auto& g = game.g();
    tarvoss::closeMainMenu(g);
    const char* players[4] = {"Human", "Computer", "None", "None"};
    for (int i = 0; i < 4; ++i) g.battle.colour(tarvoss::BattleState::kColours[i]).player = players[i];
    g.battle.mapSelected = 11;
    tarvoss::addGameScreen(g);
    bool ok = game.script(
        "wait 300\n"
        "dragunit 1 120 60\nwait 3000\n"
        "tap armedButton\ndragunit 2 200 -150\nwait 4000\n"
        "tap turnSymbol\nwait 60000\n"  // Blue's computer turn plays behind its cover
        "hash\n");
    EXPECT_TRUE(ok) << game.error();
    return game.output();
}

}  // namespace

TEST(Determinism, TheSameSeedAndScriptGiveTheSameBattle) {
    std::string first = playBattle(21);
    EXPECT_EQ(first.size(), 17u);
    EXPECT_EQ(first, playBattle(21));
    EXPECT_NE(first, playBattle(22));
}
