// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran's tactics that do not aim: when a kamikaze is worth setting off, where it looks
// for an enemy it cannot see, when a small army stops waiting, what each colour knows of the
// ore, and that it buys only what the battle's buy menu offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actions/BattleFixture.h"
#include "ai/veteran/FireChoice.h"
#include "ai/veteran/MoveChoice.h"
#include "ai/veteran/Scouting.h"
#include "ai/veteran/VeteranBuy.h"
#include "ai/veteran/VeteranMemory.h"
#include "ai/veteran/VeteranView.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"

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

    // Every part looked at and the enemy still unfound: it has moved since, so look again.
    std::vector<std::uint8_t>& scouted = tarvoss::veteranMemory(g).intel[tarvoss::Colour::Red].scouted;
    std::fill(scouted.begin(), scouted.end(), 1);
    EXPECT_TRUE(tarvoss::scoutingGoal(g, view, {scout.x(), scout.y()}, false, goal));
}

// A small army by its base gathers while more can come, and goes out when its base can buy
// nothing more or it has gone a dozen rounds without a shot: two sides that both wait would
// otherwise face each other for ever.
TEST_F(VeteranTactics, ASmallArmyGathersOnlyWhileWaitingPays) {
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    place("Base", "Red", 400, 400);
    Unit& rhino = place("Tank01", "Red", 600, 600);
    place("Tank01", "Red", 650, 550);
    place("Base", "Blue", 3000, 3000);
    struct Case {
        const char* what;
        int money;
        int quietRounds;
        const char* job;
    };
    const Case cases[] = {
        {"money for more", 1000, 0, "rally"},
        {"nothing to buy with", 10, 0, "attack"},
        {"long without a shot", 1000, 12, "attack"},
    };
    for (const Case& c : cases) {
        g.battle.colour("Red").money = c.money;
        g.battle.turnsPlayed = c.quietRounds;
        tarvoss::veteranMemory(g).lastShotRound[tarvoss::Colour::Red] = 0;
        rhino.moves = 1;
        const tarvoss::MovePlan plan = tarvoss::planMove(g, tarvoss::viewOf(g), rhino);
        EXPECT_EQ(plan.job, c.job) << c.what;
    }
}

// Without base or towers, an army that has seen no enemy lies in wait for six rounds, then
// goes looking: an enemy that has not come by then is not coming.
TEST_F(VeteranTactics, AnArmyWithoutABaseLiesInWaitThenGoesLooking) {
    g.battle.FogOfWarFlag = 1;
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    Unit& rhino = place("Tank01", "Red", 600, 600);
    place("Tank01", "Red", 650, 550);
    place("Tank01", "Blue", 3000, 3000);  // out of sight
    for (int quiet : {0, 5, 6, 12}) {
        g.battle.turnsPlayed = quiet;
        const tarvoss::BattleView view = tarvoss::viewOf(g);
        tarvoss::updateScouting(g, view);  // as each decision does: what its units see is looked at
        const tarvoss::MovePlan plan = tarvoss::planMove(g, view, rhino);
        EXPECT_EQ(plan.kind == tarvoss::MoveKind::Stay, quiet < 6) << quiet << " quiet rounds: " << plan.job;
    }
}

// Without a base, towers are the only ground that fights for the army: it waits by them for
// an enemy it has seen, even a weaker one, instead of going out to meet it, until it has gone
// a dozen rounds without a shot. With a base it goes out to a weaker enemy at once.
TEST_F(VeteranTactics, AnArmyWithoutABaseWaitsByItsTowersForAnEnemyItHasSeen) {
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    g.battle.colour("Red").money = 0;  // a base that can buy nothing does not hold its army back
    tarvoss::deployTower(g, place("Tank11", "Red", 600, 600));
    Unit& rhino = place("Tank01", "Red", 900, 900);
    place("Tank01", "Red", 950, 850);
    place("Tank01", "Blue", 2400, 2400);  // in sight, and weaker than the two rhinos
    struct Case {
        const char* what;
        bool base;
        int quietRounds;
        bool goesOut;
    };
    const Case cases[] = {
        {"towers and no base", false, 0, false},
        {"towers, long without a shot", false, 12, true},
        {"a base as well", true, 0, true},
    };
    for (const Case& c : cases) {
        if (c.base) place("Base", "Red", 300, 300);
        g.battle.turnsPlayed = c.quietRounds;
        tarvoss::veteranMemory(g).lastShotRound[tarvoss::Colour::Red] = 0;
        rhino.moves = 1;
        const tarvoss::BattleView view = tarvoss::viewOf(g);
        tarvoss::updateScouting(g, view);
        const tarvoss::MovePlan plan = tarvoss::planMove(g, view, rhino);
        EXPECT_EQ(plan.job == "attack", c.goesOut) << c.what << ": " << plan.job;
    }
}

// What a colour knows of the ore is its own: a deposit one Veteran colour has seen emptied is
// still worth a truck's drive to another that has not looked.
TEST_F(VeteranTactics, EachColourLearnsOfAnEmptiedDepositByLookingItself) {
    g.battle.FogOfWarFlag = 1;
    tarvoss::OreDeposit& ore = tarvoss::DefineOre(g, 1500, 1500, 100);
    place("Tank01", "Red", 1550, 1500);
    place("Tank01", "Yellow", 3000, 3000);
    auto update = [&](tarvoss::Colour c) {
        g.battle.WhoseTurn = c;
        const tarvoss::BattleView view = tarvoss::viewOf(g);
        tarvoss::updateScouting(g, view);
        const std::vector<tarvoss::KnownDeposit>& known = tarvoss::knownDeposits(g, view);
        return known.size() == 1 && tarvoss::thoughtFull(known.front());
    };
    EXPECT_TRUE(update(tarvoss::Colour::Red));
    EXPECT_TRUE(update(tarvoss::Colour::Yellow));

    ore.view->x = -1000;  // dug out and cleared away
    EXPECT_FALSE(update(tarvoss::Colour::Red)) << "Red stands on its place";
    EXPECT_TRUE(update(tarvoss::Colour::Yellow)) << "Yellow has not looked";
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
