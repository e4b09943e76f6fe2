// SPDX-License-Identifier: GPL-3.0-or-later
// Command modes: the human-turn handler set, the mode button, unit cycling, the buy button.
#include "battle/input/CommandModes.h"

#include <algorithm>
#include <sstream>

#include "battle/input/Camera.h"

#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

class CommandModesTest : public BattleTest {
protected:
    // Red: 1 RHINO, 2 AIR GUNNER, 3 V2 LAUNCHER, 4 KAMIKAZE, 5 wall, 6 base, 7 cleared wreck;
    // Blue: 8 RHINO.
    void openMixedForces() {
        openCustom("HHNN", [this](Game&) {
            place("Tank01", "Red", 700, 700);
            place("Tank17", "Red", 900, 700);
            place("Tank12", "Red", 1100, 700);
            place("Tank16", "Red", 1300, 700);
            place("Wall", "Red", 700, 1000);
            place("Base", "Red", 1100, 1100);
            Unit& wreck = place("Tank01", "Red", 1500, 700);
            wreck.lives = 0;
            wreck.removeN = 3;
            place("Tank01", "Blue", 2500, 2500);
        });
    }
    void expectHandlersOnExactly(std::initializer_list<int> ids) {
        std::vector<int> expected(ids);
        for (int id = 1; id <= b().tankObjects.size(); ++id) {
            bool want = std::find(expected.begin(), expected.end(), id) != expected.end();
            EXPECT_EQ(static_cast<bool>(unit(id).view->onTouch), want) << "unit " << id << " " << unit(id).type;
        }
    }
    bool bulletInFlight() { return g().actions.shot.has_value(); }
};

TEST_F(CommandModesTest, EachCommandableUnitHasExactlyOneHandlerInEitherMode) {
    openMixedForces();
    expectHandlersOnExactly({1, 2, 3, 4});
    const int attached = g().app.activeListeners;
    hg.tap("armedButton");
    EXPECT_TRUE(hg.hasConsoleLine("armed = 1"));
    expectHandlersOnExactly({1, 2, 3, 4});
    EXPECT_EQ(static_cast<tv::Image*>(shown("armedButton"))->file, "DisarmedButton.png");
    hg.tap("armedButton");
    EXPECT_TRUE(hg.hasConsoleLine("armed = 0"));
    expectHandlersOnExactly({1, 2, 3, 4});
    EXPECT_EQ(g().app.activeListeners, attached);  // switching twice leaves the count where it was

    tarvoss::detachHumanHandlers(g());
    expectHandlersOnExactly({});
    EXPECT_EQ(shown("buyButton"), nullptr);
    EXPECT_FALSE(static_cast<bool>(b().GameObjects->onTouch));
    tarvoss::detachHumanHandlers(g());  // with nothing attached: nothing happens
    tarvoss::attachHumanHandlers(g());
    tarvoss::attachHumanHandlers(g());  // a second attach replaces, it does not double
    EXPECT_EQ(g().app.activeListeners, attached);
}

TEST_F(CommandModesTest, HandlersFollowTheModeAndTheType) {
    openMixedForces();
    // Move mode: the air gunner glides to the point it was dragged toward (no body to push).
    tv::Vec2 at = tarvoss::screenPoint(g(), 900, 700);
    ASSERT_TRUE(hg.script("dragunit 2 150 0\nwait 1200")) << hg.error();
    EXPECT_NEAR(unit(2).x(), tarvoss::worldPoint(g(), at.x + 150, at.y).x, 1.0);
    EXPECT_EQ(unit(2).moves, 0);

    hg.tap("armedButton");
    ASSERT_TRUE(hg.script("dragunit 2 0 150")) << hg.error();  // the air gunner fires as area fire
    EXPECT_FALSE(bulletInFlight());
    if (b().armed == 0) hg.tap("armedButton");  // area fire may already have gone back to move mode
    ASSERT_TRUE(hg.script("dragunit 1 0 150")) << hg.error();  // the RHINO fires its gun
    EXPECT_TRUE(bulletInFlight());
    EXPECT_EQ(b().armed, 0);  // back in move mode after the shot
}

TEST_F(CommandModesTest, ModeButtonIsInertWhileAShotFlies) {
    openMixedForces();
    hg.tap("armedButton");
    ASSERT_TRUE(hg.script("dragunit 1 0 200")) << hg.error();
    ASSERT_TRUE(bulletInFlight());
    ASSERT_TRUE(tarvoss::armedButtonLocked(g()));
    hg.tap("armedButton");
    EXPECT_EQ(b().armed, 0);
    for (int i = 0; i < 600 && bulletInFlight(); ++i) frames();
    ASSERT_FALSE(bulletInFlight());
    EXPECT_FALSE(tarvoss::armedButtonLocked(g()));
    hg.tap("armedButton");
    EXPECT_EQ(b().armed, 1);
}

TEST_F(CommandModesTest, ATouchOnOwnWallDragsTheCamera) {
    openMixedForces();
    tv::Vec2 wall = tarvoss::screenPoint(g(), 700, 1000);
    float before = b().cameraY;
    std::ostringstream drag;
    drag << "drag " << wall.x << " " << wall.y << " " << wall.x << " " << wall.y - 100;
    ASSERT_TRUE(hg.script(drag.str())) << hg.error();
    EXPECT_NEAR(b().cameraY, before - 100, 1e-3);
}

TEST_F(CommandModesTest, NextShowsQualifyingUnitsInListOrderAndSkipsSpentOnes) {
    openCustom("HHNN", [this](Game&) {
        for (int id = 1; id <= 9; ++id) {
            bool qualifies = id == 2 || id == 5 || id == 9;
            Unit& u = place("Tank01", qualifies ? "Red" : (id % 2 ? "Blue" : "Red"), 300.0f * id, 400 + 250.0f * id);
            if (!qualifies && u.colour == tarvoss::Colour::Red) u.moves = u.reset = 0;
        }
    });
    auto shownUnit = [&] {
        for (int id : {2, 5, 9})
            if (b().setx == unit(id).x() - 427 && b().sety == unit(id).y() - 240) return id;
        return 0;
    };
    EXPECT_EQ(shownUnit(), 2);  // the opening
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        hg.tap("nextButton");
        seen.push_back(shownUnit());
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 9, 2, 5}));
    unit(5).moves = 0;
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        hg.tap("nextButton");
        seen.push_back(shownUnit());
    }
    EXPECT_EQ(seen, (std::vector<int>{9, 2, 9, 2}));
}

TEST_F(CommandModesTest, BuyButtonOnlyWhileTheColourInTurnHasALiveBase) {
    openMixedForces();
    ASSERT_NE(shown("buyButton"), nullptr);
    EXPECT_EQ(b().BaseFlag, 1);
    EXPECT_FLOAT_EQ(shown("buyButton")->y, 330);
    endTurnByTap();
    EXPECT_EQ(shown("buyButton"), nullptr);  // gone with the hand-over
    takeTurnByTap();
    EXPECT_EQ(shown("buyButton"), nullptr);  // Blue has no base
    EXPECT_EQ(b().BaseFlag, 0);
    unit(6).lives = 0;  // Red's base falls during Blue's turn
    endTurnByTap();
    takeTurnByTap();
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
    EXPECT_EQ(shown("buyButton"), nullptr);
    hg.tap("menuButton");  // the in-game menu: the battle's handlers are off while it is open
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
}

}  // namespace
}  // namespace turns_test
