// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The battle fixture: a headless game with a battle open, either a skirmish map or a small world
// laid out by the test (3416 x 3416, nothing on it but what the test places), opened as every
// battle opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "support/HeadlessGame.h"

namespace testing_support {

class BattleTest : public ::testing::Test {
protected:
    HeadlessGame hg;
    tarvoss::Game& g() { return hg.g(); }
    tarvoss::BattleState& b() { return hg.g().battle; }
    tarvoss::BattleScreen& screen() { return hg.g().battleScreen; }

    // Players one letter per colour (H, C, N), alliances one of "-", "A", "B" per colour.
    void setSides(const std::string& players, const std::string& teams = "----", int fog = 0);
    void openSkirmish(int map, const std::string& players, const std::string& teams = "----", int fog = 0);
    // The battle reset, a plain 3416 x 3416 world, what lay() places, then the opening.
    void openCustom(const std::string& players, const std::function<void(tarvoss::Game&)>& lay,
                    const std::string& teams = "----", int fog = 0);

    tarvoss::Unit& unit(int id) { return *b().tankObjects[id]; }
    tarvoss::Unit& place(const char* type, const char* colour, float x, float y) {
        return tarvoss::placeUnit(g(), type, colour, x, y);
    }
    // The shown object of that name, or nullptr.
    tv::DisplayObject* shown(const std::string& name);
    // Ends the turn by the turn symbol, and takes the next human's turn at its cover.
    void endTurnByTap() { hg.tap("turnSymbol"); }
    void takeTurnByTap() { hg.tap("turnSymbolButton"); }
    // Two humans, Red and Blue, the others absent: plays one whole round.
    void playRoundRedBlue();
    int unitsWithTouchHandler();
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) hg.pf().stepFrame();
    }
    void pressBack() { ASSERT_TRUE(hg.script("key back")) << hg.error(); }
};

}  // namespace testing_support
