// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a battle: the status bar, the marker, the first turn and the camera.
#include "battle/turns/BattleOpening.h"

#include "battle/input/CommandModes.h"
#include "driver/BattleStart.h"
#include "driver/CommandLine.h"
#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"
#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

using BattleOpeningTest = BattleTest;

TEST_F(BattleOpeningTest, SkirmishOpensWithTheStatusBarAndRedInTurn) {
    openSkirmish(10, "HHHH");
    EXPECT_EQ(g().app.screen, "battle");
    EXPECT_EQ(b().Map, "Battle01");
    struct Item {
        const char* name;
        const char* picture;
        float y;
    } items[] = {{"turnSymbol", "RedSymbol.png", 40},  {"armedButton", "ArmedButton.png", 120},
                 {"nextButton", "NextButton.png", 190}, {"zoomButton", "ZoomButton.png", 260},
                 {"menuButton", "MenuButton.png", 440}};
    for (const auto& item : items) {
        auto* obj = static_cast<tv::Image*>(shown(item.name));
        ASSERT_NE(obj, nullptr) << item.name;
        EXPECT_EQ(obj->file, item.picture);
        EXPECT_FLOAT_EQ(obj->x, 35);
        EXPECT_FLOAT_EQ(obj->y, item.y);
        EXPECT_TRUE(static_cast<bool>(obj->onTap)) << item.name;
    }
    EXPECT_EQ(shown("buyButton"), nullptr);  // no bases on this map
    EXPECT_EQ(shown("coverScreen"), nullptr);
    ASSERT_NE(b().target, nullptr);
    EXPECT_FLOAT_EQ(b().target->alpha, 0);
    EXPECT_FLOAT_EQ(b().target->x, b().tankObjects[1]->x());
    EXPECT_EQ(b().target->parent(), b().GameObjects.get());
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_FLOAT_EQ(b().ScaleX, 0.75f);
}

TEST_F(BattleOpeningTest, RedWithABaseGetsTheBuyButton) {
    openCustom("HHNN", [this](Game&) {
        place("Base", "Red", 800, 800);
        place("Tank01", "Blue", 2500, 2500);
    });
    EXPECT_NE(shown("buyButton"), nullptr);
    // The base is the only unit Next may show.
    EXPECT_NEAR(b().cameraX, -(800 - 427) * 0.6, 1e-3);
}

TEST_F(BattleOpeningTest, ASecondBattleStartsClean) {
    openSkirmish(11, "HHNN");
    const int listenersAtOpening = g().app.activeListeners;
    hg.tap("armedButton");
    endTurnByTap();  // the first battle is left behind its hand-over cover
    ASSERT_NE(shown("coverScreen"), nullptr);
    openSkirmish(11, "HHNN");
    EXPECT_EQ(b().turnsPlayed, 0);
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
    EXPECT_EQ(b().armed, 0);
    EXPECT_EQ(shown("coverScreen"), nullptr);
    EXPECT_EQ(shown("turnSymbolButton"), nullptr);
    EXPECT_FALSE(g().pf.advert.isShowing());
    EXPECT_EQ(g().app.activeListeners, listenersAtOpening);  // nothing of the first battle is left attached
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
}

// Whatever way a battle is entered and whatever the battle before it still had attached (a
// human's turn with every unit's handler on), the handler count is that of a first opening.
TEST_F(BattleOpeningTest, EveryWayIntoABattleStartsFromACleanHandlerCount) {
    tarvoss::BattleRequest skirmish, mission;
    skirmish.skirmish = 1;  // Red's three tanks, Red human
    mission.mission = 1;
    const std::pair<const char*, tarvoss::BattleRequest> ways[] = {{"skirmish", skirmish}, {"mission", mission}};
    auto countAfterOpening = [](testing_support::HeadlessGame& run, const tarvoss::BattleRequest& way) {
        std::string error;
        EXPECT_TRUE(tarvoss::startBattle(run.g(), way, &error)) << error;
        EXPECT_TRUE(tarvoss::humanHandlersAttached(run.g()));
        return run.g().app.activeListeners;
    };
    for (const auto& [firstName, first] : ways) {
        for (const auto& [secondName, second] : ways) {
            testing_support::HeadlessGame alone, after;
            const int clean = countAfterOpening(alone, second);
            countAfterOpening(after, first);
            EXPECT_EQ(countAfterOpening(after, second), clean) << secondName << " after a " << firstName;
        }
    }
}

TEST_F(BattleOpeningTest, AMapThatDoesNotExistOpensNothing) {
    openSkirmish(13, "HHNN");
    EXPECT_NE(g().app.screen, "battle");
    EXPECT_EQ(b().InfoBar, nullptr);
}

TEST_F(BattleOpeningTest, LeavingDetachesEverythingTheBattleAttached) {
    const int before = g().app.activeListeners;
    openCustom("HHNN", [this](Game&) {
        place("Base", "Red", 800, 800);
        place("Tank01", "Red", 600, 600);
        place("Tank01", "Blue", 2500, 2500);
    });
    endTurnByTap();  // a hand-over is up
    tarvoss::leaveBattle(g());
    EXPECT_EQ(g().app.activeListeners, before);
    EXPECT_EQ(b().InfoBar, nullptr);
    EXPECT_EQ(shown("coverScreen"), nullptr);
    EXPECT_EQ(g().pf.clock.frameListeners(), 0u);
}

}  // namespace
}  // namespace turns_test
