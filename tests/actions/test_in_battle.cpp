// Moves and shots through the real handler set of a human turn, as a player drags them.
#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "battle/actions/Projectile.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "battle/turns/CommandModes.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

class InBattle : public ::testing::Test {
protected:
    void SetUp() override {
        tarvoss::closeMainMenu(g);
        for (const char* c : tarvoss::BattleState::kColours) g.battle.colour(c).player = "None";
        g.battle.colour("Red").player = "Human";
        g.battle.colour("Blue").player = "Human";
        g.battle.FogOfWarFlag = 0;
        g.battle.mapSelected = 2;
        tarvoss::addGameScreen(g);
        game.advance(100);
    }

    // The first unit of Red of this type, or nullptr.
    tarvoss::Unit* redUnit(const char* type) {
        for (const auto& u : g.battle.tankObjects)
            if (u->colour == "Red" && u->type == type && u->lives > 0) return u.get();
        return nullptr;
    }

    void run(const std::string& commands) { ASSERT_TRUE(game.script(commands)) << game.error(); }

    HeadlessGame game;
    tarvoss::Game& g = game.g();
};

}  // namespace

TEST_F(InBattle, ADragInMoveModePushesTheUnit) {
    tarvoss::Unit* u = redUnit("Tank01");
    ASSERT_NE(u, nullptr);
    const float x0 = u->x();
    run("dragunit " + std::to_string(u->id) + " 150 0\nwait 8000");
    EXPECT_EQ(u->moves, u->reset - 1);
    EXPECT_GT(u->x(), x0 + 5);
    EXPECT_FLOAT_EQ(u->rotation(), 90);
}

TEST_F(InBattle, TheModeButtonIsLockedWhileTheShellFlies) {
    tarvoss::Unit* u = redUnit("Tank01");
    ASSERT_NE(u, nullptr);
    run("tap armedButton");
    ASSERT_EQ(g.battle.armed, 1);
    run("dragunit " + std::to_string(u->id) + " 0 150");
    ASSERT_TRUE(tarvoss::shotInFlight(g));
    EXPECT_EQ(g.battle.armed, 0) << "back in move mode";
    EXPECT_EQ(u->shots, 0);
    run("tap armedButton");  // refused while the shell flies (the button takes no tap)
    EXPECT_EQ(g.battle.armed, 0);
    run("wait 6000");
    ASSERT_FALSE(tarvoss::shotInFlight(g));
    EXPECT_FALSE(tarvoss::armedButtonLocked(g));
    EXPECT_GE(g.battle.traceN, 2);
    run("tap armedButton");
    EXPECT_EQ(g.battle.armed, 1);
}
