// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran's tactics that do not aim: when a kamikaze is worth setting off, where it looks
// for an enemy it cannot see, and that it buys only what the battle's buy menu offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/BattleFixture.h"
#include "ai/veteran/FireChoice.h"
#include "ai/veteran/Scouting.h"
#include "ai/veteran/VeteranBuy.h"
#include "ai/veteran/VeteranView.h"

using actions_test::BattleFixture;
using tarvoss::Unit;

namespace {

class VeteranTactics : public BattleFixture {
protected:
    tarvoss::ShotPlan shotForRed() {
        g.battle.WhoseTurn = tarvoss::Colour::Red;
        return tarvoss::bestShot(g, tarvoss::viewOf(g));
    }
};

}  // namespace

TEST_F(VeteranTactics, AKamikazeGoesUpInACrowdOfEnemiesOnly) {
    Unit& kamikaze = place("Tank16", "Red", 1000, 1000);
    place("Tank01", "Blue", 1100, 1000);
    EXPECT_EQ(shotForRed().shooter, nullptr) << "one rhino is not worth a kamikaze";

    place("Tank01", "Blue", 1000, 1100);
    place("Tank02", "Blue", 900, 950);
    const tarvoss::ShotPlan blast = shotForRed();
    ASSERT_EQ(blast.shooter, &kamikaze);
    EXPECT_FLOAT_EQ(blast.release.x, kamikaze.x());  // a tap where it stands
    EXPECT_FLOAT_EQ(blast.release.y, kamikaze.y());

    place("Tank10", "Red", 1050, 900);  // friends in the blast (repair tanks: no shot of their own)
    place("Tank10", "Red", 950, 1050);
    EXPECT_EQ(shotForRed().shooter, nullptr);
}

TEST_F(VeteranTactics, WithNoEnemyInSightItLooksWhereOneWasSeenThenWhereNobodyLooked) {
    g.battle.FogOfWarFlag = 1;
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    Unit& scout = place("Tank01", "Red", 500, 500);
    Unit& enemy = place("Tank01", "Blue", 800, 500);
    tarvoss::BattleView view = tarvoss::viewOf(g);
    ASSERT_EQ(view.enemies.size(), 1u);
    tarvoss::updateScouting(g, view);

    enemy.x() = 2800;  // gone out of sight
    enemy.y() = 2800;
    view = tarvoss::viewOf(g);
    ASSERT_TRUE(view.enemies.empty());
    tv::Vec2 goal;
    ASSERT_TRUE(tarvoss::scoutingGoal(g, view, {scout.x(), scout.y()}, false, goal));
    EXPECT_FLOAT_EQ(goal.x, 800);
    EXPECT_FLOAT_EQ(goal.y, 500);

    // Looked at again and found empty: next is a part of the map its side has not seen, never
    // the corner where nothing stands.
    tarvoss::updateScouting(g, view);
    ASSERT_TRUE(tarvoss::scoutingGoal(g, view, {scout.x(), scout.y()}, false, goal));
    EXPECT_FALSE(goal.x == 800 && goal.y == 500);
    EXPECT_GT(std::hypot(goal.x - scout.x(), goal.y - scout.y()), 90.0f * static_cast<float>(scout.vision) * 0.8f);
    EXPECT_FALSE(goal.x < 1 && goal.y < 1);
}

TEST_F(VeteranTactics, BuysOnlyWhatTheBuyMenuOffers) {
    place("Base", "Red", 500, 500);
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    auto buysWith = [&](int rows) {
        g.battle.buyMenuOptions = rows;
        return tarvoss::planPurchases(g, tarvoss::viewOf(g), 6000);
    };
    const std::vector<tarvoss::UnitType> anyRow = buysWith(20);
    EXPECT_TRUE(std::any_of(anyRow.begin(), anyRow.end(), [](const tarvoss::UnitType& t) { return t == "Tank04"; }));
    const std::vector<tarvoss::UnitType> firstRows = buysWith(4);  // trucks, rhinos, decoys, heavy armour
    ASSERT_FALSE(firstRows.empty());
    for (const tarvoss::UnitType& t : firstRows) EXPECT_TRUE(t == "Tank20" || t == "Tank01" || t == "Tank07" || t == "Tank02") << t;
}
