// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game without the menus, with a world of the given size and every colour played.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/model/World.h"
#include "support/HeadlessGame.h"

namespace model_test {

class ModelTest : public ::testing::Test {
protected:
    ModelTest() : hg_(testing_support::HeadlessGame::Setup{.seed = 7, .startUp = false}) {}

    tarvoss::Game& g() { return hg_.g(); }
    tarvoss::BattleState& b() { return hg_.g().battle; }

    // The four players ("HCNH": Human, Computer, None), then the reset and a new world.
    void startBattle(const std::string& players = "HHHH", float side = 3416) {
        for (std::size_t i = 0; i < 4; ++i) {
            char p = i < players.size() ? players[i] : 'N';
            b().colour(tarvoss::BattleState::kColours[i]).player =
                p == 'H' ? "Human" : p == 'C' ? "Computer" : "None";
        }
        tarvoss::resetBattle(g());
        tarvoss::newWorld(g(), "Test", side, side, "Ground01.png");
    }

    // Every unit's id is its position in tankObjects, and tankId is the next position.
    void expectIdsArePositions() {
        for (int i = 1; i <= b().tankObjects.size(); ++i) EXPECT_EQ(b().tankObjects[i]->id, i);
        EXPECT_EQ(b().tankId, b().tankObjects.size() + 1);
    }

    testing_support::HeadlessGame hg_;
};

}  // namespace model_test
