// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game without the menus, with a world of the given size and every colour played.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/model/World.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"
#include "support/Sides.h"

namespace model_test {

class ModelTest : public ::testing::Test {
protected:
    ModelTest() : hg_(testing_support::HeadlessGame::Setup{.seed = 7, .startUp = false}) {}

    tarvoss::Game& g() { return hg_.g(); }
    tarvoss::BattleState& b() { return hg_.g().battle; }

    // The four players ("HCNH": Human, Computer, None), then the reset and a new world.
    void startBattle(const std::string& players = "HHHH", float side = 3416) {
        testing_support::setPlayers(g(), players);
        tarvoss::resetBattle(g());
        tarvoss::newWorld(g(), "Test", side, side, "Ground01.png");
    }

    // Every unit's id is its position in tankObjects, and tankId is the next position.
    void expectIdsArePositions() { EXPECT_TRUE(testing_support::idsArePositions(g())); }

    testing_support::HeadlessGame hg_;
};

}  // namespace model_test
