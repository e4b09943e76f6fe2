// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a battle: the victory check's counters and order of tests, colours put out,
// the quit control, the clearing of wrecks, and the draw when nobody is left.
#include "battle/turns/Victory.h"

#include "game/Listeners.h"
#include "battle/input/CommandModes.h"
#include "game/TurnTimers.h"
#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

class VictoryTest : public BattleTest {
protected:
    std::string emblem() {
        auto* win = static_cast<tv::Image*>(shown("winSymbol"));
        return win ? win->file : "";
    }
    void destroy(Unit& u) { u.lives = 0; }
};

TEST_F(VictoryTest, AllianceWinsWhenOnlyItsUnitsAreLeft) {
    openCustom(
        "HHHN",
        [this](Game&) {
            place("Tank01", "Red", 500, 500);
            place("Tank01", "Blue", 900, 500);
            place("Tank01", "Yellow", 2500, 2500);
        },
        "AA--");
    frames(2);
    EXPECT_EQ(emblem(), "");
    EXPECT_EQ(b().TeamAUnits, 2);
    EXPECT_EQ(b().TeamCUnits, 1);
    destroy(unit(3));
    frames(1);
    EXPECT_EQ(emblem(), "TeamAText.png");
    EXPECT_NE(shown("winText"), nullptr);
    ASSERT_NE(shown("quitButton"), nullptr);
    EXPECT_EQ(b().colour("Yellow").player, "None");
    EXPECT_FLOAT_EQ(b().InfoBar->alpha, 0);
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    EXPECT_TRUE(static_cast<bool>(b().GameObjects->onTouch));  // the player may look around
}

TEST_F(VictoryTest, ASingleColourLeftWinsBeforeItsAlliance) {
    openCustom(
        "HHHN",
        [this](Game&) {
            place("Tank01", "Red", 500, 500);
            place("Tank01", "Blue", 900, 500);
            place("Tank01", "Yellow", 2500, 2500);
        },
        "AA--");
    destroy(unit(2));
    destroy(unit(3));
    frames(1);
    EXPECT_EQ(emblem(), "RedSymbolBig.png");
}

TEST_F(VictoryTest, ColoursWithoutUnitsArePutOutButABaseKeepsAColourIn) {
    openCustom("HCHN", [this](Game&) {
        place("Tank01", "Red", 500, 500);
        place("Base", "Blue", 2500, 500);
        place("Wall", "Yellow", 2500, 2500);  // walls do not count
        place("Tank01", "Yellow", 500, 2500);
    });
    destroy(unit(4));
    frames(1);
    EXPECT_EQ(emblem(), "");  // Red and Blue's base are left
    EXPECT_EQ(b().colour("Yellow").player, "None");
    EXPECT_EQ(b().colour("Yellow").team, tarvoss::Team::None);
    EXPECT_EQ(b().colour("Blue").player, "Computer");
    EXPECT_EQ(b().colour("Yellow").units, 0);
    EXPECT_FLOAT_EQ(unit(3).x(), 2500);  // the walls stay on the map
    endTurnByTap();
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);  // the base still plays turns
}

TEST_F(VictoryTest, VictoryDuringAComputerTurnTakesItsCoverDownAndTheTurnStops) {
    openCustom("HCNN", [this](Game&) {
        place("Tank01", "Red", 500, 500);
        place("Tank01", "Blue", 2500, 2500);
    });
    endTurnByTap();
    ASSERT_NE(shown("coverScreen"), nullptr);
    destroy(unit(1));
    frames(1);
    EXPECT_EQ(emblem(), "BlueSymbolBig.png");
    EXPECT_EQ(shown("coverScreen"), nullptr);
    EXPECT_EQ(shown("movePctTxt"), nullptr);
    EXPECT_EQ(shown("turnSymbolButton"), nullptr);
    hg.advance(3000);  // the computer's pending step sees the victory and does not end the turn
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    EXPECT_EQ(b().turnsPlayed, 1);
    EXPECT_NE(shown("quitButton"), nullptr);
}

TEST_F(VictoryTest, QuitCancelsPendingTimersAndLeavesTheBattle) {
    openCustom("HHNN", [this](Game&) {
        place("Tank01", "Red", 500, 500);
        place("Tank01", "Blue", 2500, 2500);
    });
    int fired = 0;
    tarvoss::turnTimer(g(), 2000, [&] { ++fired; });
    destroy(unit(2));
    frames(1);
    auto world = b().GameObjects;
    hg.tap("quitButton");
    EXPECT_EQ(g().app.screen, "stats");
    EXPECT_EQ(b().InfoBar, nullptr);
    EXPECT_EQ(shown("winSymbol"), nullptr);
    EXPECT_EQ(screen().quitButton, nullptr);
    EXPECT_EQ(world->parent(), nullptr);  // the world layer is off the stage
    hg.advance(3000);
    EXPECT_EQ(fired, 0);
}

TEST_F(VictoryTest, WrecksLeaveAtTheEndOfTheirThirdRoundDecoysAtTheirFirst) {
    openCustom("HHNN", [this](Game&) {
        place("Tank01", "Red", 500, 500);
        place("Tank01", "Blue", 2500, 2500);
        place("Tank02", "Red", 900, 500);
        place("Tank07", "Red", 1300, 1100);  // apart from the others off the map too
        place("Base", "Blue", 2000, 2000);
        place("Wall", "Blue", 2500, 1500);
    });
    destroy(unit(3));
    destroy(unit(4));
    destroy(unit(5));
    destroy(unit(6));
    unit(3).alpha() = 0.3f;
    playRoundRedBlue();  // the round they fell in ends
    EXPECT_EQ(unit(3).removeN, 1);
    EXPECT_FLOAT_EQ(unit(3).alpha(), 1);
    EXPECT_FLOAT_EQ(unit(3).x(), 900);
    EXPECT_FLOAT_EQ(unit(4).x(), -1000);  // the decoy
    EXPECT_FLOAT_EQ(unit(6).x(), -1000);  // the wall
    playRoundRedBlue();
    EXPECT_FLOAT_EQ(unit(3).x(), 900);  // still a wreck during the third round
    playRoundRedBlue();
    EXPECT_EQ(unit(3).removeN, 3);
    EXPECT_FLOAT_EQ(unit(3).x(), -1000);
    EXPECT_FLOAT_EQ(unit(5).x(), 2000);  // a destroyed base stays for good
    EXPECT_EQ(unit(5).removeN, 0);
}

TEST_F(VictoryTest, EveryoneOutIsADrawNotAnEndlessTurn) {
    openCustom("HHNN", [this](Game&) {
        place("Tank01", "Red", 500, 500);
        place("Tank01", "Blue", 2500, 2500);
    });
    destroy(unit(1));
    destroy(unit(2));
    frames(1);
    EXPECT_EQ(emblem(), "");  // nobody won
    EXPECT_EQ(b().colour("Red").player, "None");
    endTurnByTap();
    EXPECT_TRUE(screen().battleOver);
    EXPECT_NE(shown("drawText"), nullptr);
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    hg.tap("quitButton");
    EXPECT_EQ(g().app.screen, "stats");
}

TEST_F(VictoryTest, NobodyPlayingAtAllEndsAtTheOpening) {
    openCustom("NNNN", [this](Game&) { place("Tank01", "Red", 500, 500); });
    EXPECT_TRUE(screen().battleOver);
    EXPECT_NE(shown("quitButton"), nullptr);
}

}  // namespace
}  // namespace turns_test
