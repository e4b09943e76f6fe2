// SPDX-License-Identifier: GPL-3.0-or-later
// Moves and shots through the real handler set of a human turn, as a player drags them.
#include <gtest/gtest.h>

#include "actions/BattleFixture.h"
#include "battle/rules/Projectile.h"
#include "battle/input/CommandModes.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Drives a human turn through text commands: the fixture opens a duel with a Red and a Blue tank,
// run() feeds taps, drags and waits to the headless game, and the tests read the outcome from the
// battle state. Units are placed inside the opening callback, which also fills rhino, so rhino is
// valid once SetUp returns. The member g is bound from game, so game has to stay declared before
// it.
class InBattle : public ::testing::Test {
protected:
    void SetUp() override {
        actions_test::openHumanDuel(game, [this](tarvoss::Game&) {
            rhino = &tarvoss::placeUnit(g, "Tank01", "Red", 1500, 1500);
            rhino->accuracy = 0;
            tarvoss::placeUnit(g, "Tank02", "Blue", 2500, 2500);
        });
    }

    void run(const std::string& commands) { ASSERT_TRUE(game.script(commands)) << game.error(); }

    HeadlessGame game;
    tarvoss::Game& g = game.g();
    tarvoss::Unit* rhino = nullptr;
};

}  // namespace

TEST_F(InBattle, ADragInMoveModePushesTheUnit) {
    ASSERT_FLOAT_EQ(g.battle.ScaleX, 0.75f);
    run("dragunit 1 150 0\nwait 8000");
    EXPECT_EQ(rhino->moves, 1);
    EXPECT_GT(rhino->x(), 1505);
    EXPECT_FLOAT_EQ(rhino->rotation(), 90);
}

TEST_F(InBattle, TheModeButtonIsLockedWhileTheShellFlies) {
    tarvoss::Unit* u = rhino;
    run("tap armedButton");
    ASSERT_EQ(g.battle.armed, 1);
    run("dragunit 1 0 150");
    // Without a shell in the air the refused tap below would prove nothing, so the test stops here
    // if none was fired.
    ASSERT_TRUE(tarvoss::shotInFlight(g));
    EXPECT_EQ(g.battle.armed, 0) << "back in move mode";
    EXPECT_EQ(u->shots, 0);
    run("tap armedButton");  // refused while the shell flies (the button takes no tap)
    // Release had already put armed back to 0, so an accepted tap would have made it 1.
    EXPECT_EQ(g.battle.armed, 0);
    run("wait 6000");
    ASSERT_FALSE(tarvoss::shotInFlight(g));
    EXPECT_FALSE(tarvoss::armedButtonLocked(g));
    EXPECT_GE(g.battle.traceN, 2);
    run("tap armedButton");
    EXPECT_EQ(g.battle.armed, 1);
}

TEST_F(InBattle, LeavingTheBattleWhileTheShellFliesEndsTheShot) {
    run("tap armedButton\ndragunit 1 0 150");
    ASSERT_TRUE(tarvoss::shotInFlight(g));
    // Counted while the shell still flies, so the later drop covers what leaving the battle
    // detaches, without pinning an exact number.
    int listenersBefore = g.app.activeListeners;
    run("tap menuButton\nwait 100\ntap menuQuitButton\nwait 100");
    EXPECT_EQ(g.app.screen, "stats");
    EXPECT_FALSE(tarvoss::shotInFlight(g));
    EXPECT_LT(g.app.activeListeners, listenersBefore);
    EXPECT_EQ(g.pf.physics.bodyCount(), 0u);
}
