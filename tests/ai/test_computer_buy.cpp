// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's purchases: the threat measurements, the census, the buying rules and
// packages, the single purchase operation, and the whole turn's buying with its settlement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ai/BuyingRules.h"
#include "ai/BuyingSituation.h"
#include "ai/ComputerPlayer.h"
#include "ai/ComputerPurchase.h"
#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "support/HeadlessGame.h"

using tarvoss::Unit;

namespace {

// Tests the computer's buying stage by stage: measuring threats, counting the army, answering
// needs by rule, buying a package, making one purchase, and then computerBuy as a whole. The
// single stages work on a ComputerPurchase that carries the running money, the cost so far and the
// standing order for new units. The player's own money changes when computerBuy settles it at the
// end. Table tests call SetUp again for each case, so units and settings from one case don't reach
// the next.
constexpr float kBaseX = 1000, kBaseY = 1000;
// The deployment point lies 200 below the base, so the spread of new units can be measured from it
// without confusing it with the base.
constexpr float kDeployX = 1000, kDeployY = 1200;

using Bought = std::vector<std::pair<std::string, std::string>>;  // type and standing order

// Red is a computer with a base at (1000, 1000), in turn on an empty field, fog off; Blue is
// a human.
class ComputerBuying : public ::testing::Test {
protected:
    void SetUp() override { openField(g); }

    // Static and given its own game, so the replay test can open the same field in games other
    // than the fixture's.
    static void openField(tarvoss::Game& g) {
        g.pf.console.clear();
        tarvoss::closeMainMenu(g);
        g.battle.colour("Red").player = "Computer";
        g.battle.colour("Blue").player = "Human";
        tarvoss::resetBattle(g);
        tarvoss::newWorld(g, "ComputerBuyTest", 3416, 3416, "Ground01.png");
        tarvoss::zeroMoney(g);
        tarvoss::setDeployPoint(g, "Red", kDeployX, kDeployY);
        g.battle.FogOfWarFlag = 0;
        g.battle.WhoseTurn = tarvoss::Colour::Red;
        // The base is the first unit placed and so has id 1, which a later test uses to destroy
        // it. Purchases are read from the ids after those already present.
        tarvoss::placeUnit(g, "Base", "Red", kBaseX, kBaseY);
    }

    Unit& place(const char* type, const char* colour, float x, float y) {
        return tarvoss::placeUnit(g, type, colour, x, y);
    }

    // Starts a purchase the normal way, then overrides its money and order, which lets a test
    // choose a budget without touching Red's own money.
    tarvoss::ComputerPurchase purse(int money, const char* order = "None") {
        tarvoss::ComputerPurchase p = tarvoss::startPurchase(g);
        p.Money = money;
        p.order = order;
        return p;
    }

    // The records added since the given list size, as (type, order).
    Bought boughtSince(int before) const {
        // Records are numbered from 1 and new ones are appended, so with 1 record before and 2
        // bought this reads ids 2 and 3. It would miss a purchase that reused an older record.
        Bought out;
        for (int id = before + 1; id <= b.tankObjects.size(); ++id)
            out.emplace_back(b.tankObjects[id]->type, b.tankObjects[id]->AI);
        return out;
    }

    std::vector<std::string> linesFrom(std::size_t first) const {
        const auto& lines = game.pf().console.lines();
        // The start is clamped to the number of lines, so an index past the end gives an empty
        // list and not an invalid range.
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())), lines.end()};
    }

    testing_support::HeadlessGame game;
    // Bound from game, so game must be declared first; b below depends on g in the same way.
    tarvoss::Game& g = game.g();
    tarvoss::BattleState& b = g.battle;
};

// --- what the computer looks at -------------------------------------------------------------

TEST_F(ComputerBuying, ThreatsComeFromTheNearestPairByManhattanDistanceMeasuredPerAxis) {
    struct Enemy {
        const char* type;
        float dx, dy;  // from the base
        // The default does nothing, so rows that need no change to the enemy can leave it out.
        std::function<void(Unit&)> tweak = [](Unit&) {};
    };
    struct Case {
        const char* name;
        std::vector<Enemy> enemies;
        double x, y;
        bool within1200;
    };
    // The value both axes hold when no pair was found; the expectations compare with it directly.
    const double none = tarvoss::ThreatDistance::kNone;
    // The pair is chosen by the sum of both axes and then tested axis by axis. In the fourth row
    // (1300, 0) sums to 1300 and beats (800, 800) with 1600, so the result isn't within 1200,
    // although the second enemy would have been on both axes.
    const Case cases[] = {
        {"no enemy seen", {}, none, none, false},
        {"1100 on one axis and 50 on the other", {{"Tank01", 1100, 50}}, 1100, 50, true},
        {"1300 on one axis", {{"Tank01", -1300, 0}}, 1300, 0, false},
        {"only the nearest by Manhattan distance is tested", {{"Tank01", 1300, 0}, {"Tank01", 800, -800}}, 1300, 0,
         false},
        {"a tie keeps the pair found first", {{"Tank01", 0, 500}, {"Tank01", 500, 0}}, 0, 500, true},
        {"gunners, anti-air tanks and trucks are no land threat",
         {{"Tank17", 100, 0}, {"Tank18", 0, 100}, {"Tank20", 100, 100}}, none, none, false},
        {"walls count", {{"Wall", 0, 200}}, 0, 200, true},
        {"hidden enemies and wrecks do not",
         {{"Tank01", 100, 0, [](Unit& u) { u.alpha() = 0; }}, {"Tank01", 0, 100, [](Unit& u) { u.lives = 0; }}},
         none, none, false},
    };
    for (const Case& c : cases) {
        // Clears the enemies of the previous case, which could otherwise be nearer than the ones
        // placed now.
        SetUp();
        // The change is applied after placing, so hidden or destroyed enemies stand on the field
        // and must be skipped by the measurement itself.
        for (const Enemy& e : c.enemies) e.tweak(place(e.type, "Blue", kBaseX + e.dx, kBaseY + e.dy));
        const tarvoss::Threats t = tarvoss::measureThreats(g);
        EXPECT_DOUBLE_EQ(t.base.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(t.base.y, c.y) << c.name;
        EXPECT_EQ(t.base.within(1200), c.within1200) << c.name;
        // The field has a base and no truck, so the ore distance keeps its empty value even when
        // an enemy is near the base.
        EXPECT_DOUBLE_EQ(t.ore.x, none) << c.name << ": no truck, no ore threat";
    }
}

TEST_F(ComputerBuying, TrucksAndBasesAreTheReferencesOfTheFourMeasurements) {
    b.tankObjects[1]->lives = 0;                     // a destroyed base still counts
    place("Tank20", "Red", 2500, 2500);              // a live truck
    place("Tank20", "Red", 1400, 1000).lives = 0;    // a destroyed one does not
    // Land distances come from this tank: 500 and 0 to the base, 1000 and 1500 to the live truck.
    // Had the destroyed truck at x 1400 counted, the ore distance would have been 100 and 0.
    place("Tank01", "Blue", 1500, 1000);
    // The air distances come from this gunner: 0 and 300 to the base, 1500 and 1200 to the live
    // truck.
    place("Tank17", "Blue", 1000, 1300);
    const tarvoss::Threats t = tarvoss::measureThreats(g);
    EXPECT_DOUBLE_EQ(t.base.x, 500);
    EXPECT_DOUBLE_EQ(t.base.y, 0);
    EXPECT_DOUBLE_EQ(t.ore.x, 1000);
    EXPECT_DOUBLE_EQ(t.ore.y, 1500);
    EXPECT_DOUBLE_EQ(t.airBase.x, 0);
    EXPECT_DOUBLE_EQ(t.airBase.y, 300);
    EXPECT_DOUBLE_EQ(t.airOre.x, 1500);
    EXPECT_DOUBLE_EQ(t.airOre.y, 1200);
}

TEST_F(ComputerBuying, TheCensusIsPrintedInItsOrderThenTheMoney) {
    place("Wall", "Red", 500, 500);
    place("Tank01", "Red", 500, 600);
    place("Tank01", "Red", 500, 700).AI = "ProtectBase";
    place("Tank07", "Red", 500, 800).AI = "TargetOre";  // a decoy is a land unit like any other
    place("Tank18", "Red", 500, 900).AI = "ProtectBase";  // not counted as a base guard
    place("Tank17", "Red", 600, 500);
    place("Tank11", "Red", 600, 600);  // undeployed: a land unit
    tarvoss::preDeployTower(g, place("Tank19", "Red", 600, 700));
    tarvoss::preDeployTower(g, place("Tank15", "Red", 600, 800));
    // The sole unit here with this order, so a truck counts toward oreProtect as well as
    // oreTrucks.
    place("Tank20", "Red", 700, 500).AI = "ProtectOre";
    place("Tank10", "Red", 700, 600);
    place("Tank02", "Red", 700, 700).lives = 0;
    place("Tank17", "Blue", 2000, 2000);
    // A gunner with alpha 0 is not seen, which is why unitsEnemyAir is 1 and not 2.
    place("Tank17", "Blue", 2000, 2200).alpha() = 0;

    // Taken after the units are placed, so the comparison starts with the first line computerBuy
    // prints.
    const std::size_t start = game.pf().console.lines().size();
    tarvoss::computerBuy(g);
    // The whole list is compared, so a changed order or one extra line fails the test as much as a
    // wrong count does.
    const std::vector<std::string> expected = {
        "unitsLand = 7",   "unitsAir = 1",      "unitsNone = 4",  "oreAttack = 1",  "baseProtect = 1",
        "oreProtect = 1",  "oreTrucks = 1",     "towerAir = 1",   "towerLand = 1",  "unitsEnemyAir = 1",
        "unitsRhino = 2",  "unitsRepair = 1",   "MONEY = 0",
    };
    EXPECT_EQ(linesFrom(start), expected) << "no money: nothing bought, nothing more printed";
}

// --- the rules ------------------------------------------------------------------------------

TEST_F(ComputerBuying, EachRuleAnswersItsNeed) {
    // The census and threats are handed to the rules directly, so a row can describe a need
    // without building the army that would cause it.
    struct Case {
        const char* name;
        std::function<void(tarvoss::ArmyCensus&, tarvoss::Threats&)> situation;
        int money;
        Bought expected;
        int noAir = 0;
    };
    using C = tarvoss::ArmyCensus&;
    using T = tarvoss::Threats&;
    // Limits are tested at their edges: an enemy at (500, 499) still counts as within 500, and 300
    // buys a rhino where 299 buys nothing. Prices also cap a row: 1500 is exactly three trucks at
    // 500 each.
    const Case cases[] = {
        {"nothing needed", [](C, T) {}, 100000, {}},
        {"no truck: three", [](C c, T) { c.oreTrucks = 0; }, 1500, {{"Tank20", "None"}, {"Tank20", "None"}, {"Tank20", "None"}}},
        {"four trucks: one more", [](C c, T) { c.oreTrucks = 4; }, 100000, {{"Tank20", "None"}}},
        {"an enemy within 500 of the base", [](C, T t) { t.base = {500, 499}; }, 100000,
         {{"Tank01", "ProtectBase"}, {"Tank02", "ProtectBase"}, {"Tank01", "ProtectBase"}, {"Tank02", "ProtectBase"}}},
        {"an enemy within 1200", [](C, T t) { t.base = {1100, 50}; }, 100000,
         {{"Tank01", "None"}, {"Tank02", "None"}, {"Tank01", "None"}}},
        {"the base has a guard", [](C c, T t) { t.base = {100, 100}; c.baseProtect = 1; }, 100000, {}},
        {"an enemy near the trucks", [](C, T t) { t.ore = {300, 300}; }, 100000,
         {{"Tank01", "ProtectOre"}, {"Tank06", "ProtectOre"}, {"Tank01", "ProtectOre"}, {"Tank06", "ProtectOre"}}},
        {"a gunner near the base", [](C, T t) { t.airBase = {600, 0}; }, 100000,
         {{"Tank18", "ProtectBase"}, {"Tank18", "ProtectBase"}, {"Tank17", "ProtectBase"}}},
        {"a gunner near the base, no air units allowed", [](C, T t) { t.airBase = {600, 0}; }, 100000, {}, 1},
        {"a gunner near the trucks", [](C, T t) { t.airOre = {1000, 0}; }, 100000,
         {{"Tank18", "ProtectOre"}, {"Tank18", "ProtectOre"}}},
        {"an enemy gunner and none of its own", [](C c, T) { c.unitsEnemyAir = 1; }, 100000,
         {{"Tank17", "Random3"}, {"Tank18", "None"}}},
        {"enemy gunners: an anti-air tower", [](C c, T) { c.unitsEnemyAir = 2; c.unitsAir = 1; c.antiAir = 5; }, 100000,
         {{"Tank19_ini", "ProtectBase"}}},
        {"a third rhino", [](C c, T) { c.unitsRhino = 2; }, 300, {{"Tank01", "Random5"}}},
        {"a rhino one credit short", [](C c, T) { c.unitsRhino = 2; }, 299, {}},
        {"an army of 5: guards for ore and base", [](C c, T) { c.unitsLand = 5; }, 100000,
         {{"Tank02", "ProtectOre"}, {"Tank02", "ProtectBase"}}},
        {"an army of 8: second guards and a repair tank",
         [](C c, T) { c.unitsLand = 8; c.oreProtect = 1; c.baseProtect = 1; c.towerLand = 1; }, 100000,
         {{"Tank01", "ProtectOre"}, {"Tank03", "ProtectBase"}, {"Tank10", "None"}}},
    };
    for (const Case& c : cases) {
        SetUp();
        b.computerNoAirUnits = c.noAir;
        tarvoss::ArmyCensus census;
        // Five trucks and three rhinos are enough to keep the truck and rhino rules quiet, so a
        // case shows just the need it sets up. With 4 trucks or 2 rhinos those rules would add
        // purchases of their own.
        census.oreTrucks = 5;
        census.unitsRhino = 3;
        tarvoss::Threats threats;
        // Runs after the baseline is set, so a case can override the truck and rhino counts too.
        c.situation(census, threats);
        tarvoss::ComputerPurchase p = purse(c.money);
        const int before = b.tankObjects.size();
        tarvoss::applyBuyingRules(g, p, census, threats);
        EXPECT_EQ(boughtSince(before), c.expected) << c.name;
        // Rules change the order while they buy and must put it back, or the next purchase would
        // inherit it.
        EXPECT_EQ(p.order, "None") << c.name;
        EXPECT_GE(p.Money, 0) << c.name;
        // Money moves from one field to the other and none is lost: the third rhino turns 300 and
        // 0 into 0 and 300, and the refused one leaves 299 and 0.
        EXPECT_EQ(p.Money + p.Cost, c.money) << c.name;
    }
}

// A purchase that fails does not end its package; the later entries are still tried with the money
// left. With 1700 in package 10 the gunner costs 1300, and the remaining 400 still buys a Tank02.
TEST_F(ComputerBuying, PackagesSkipWhatTheyCannotBuyAndChangeOrdersOnTheWay) {
    struct Case {
        const char* name;
        int package;
        int money;
        int noAir;
        Bought expected;
    };
    const Case cases[] = {
        {"package 2", 2, 100000, 0,
         {{"Tank06", "TargetOre"}, {"Tank06", "TargetOre"}, {"Tank06", "TargetOre"}, {"Tank06", "TargetOre"},
          {"Tank06", "None"}, {"Tank06", "None"}, {"Tank06", "None"}, {"Tank06", "None"}, {"Tank18", "None"}}},
        {"package 10, short of a death head", 10, 1700, 0, {{"Tank17", "Escort20"}, {"Tank02", "Escort20"}}},
        {"package 9 without air units", 9, 100000, 1,
         {{"Tank01", "Random4"}, {"Tank09", "Random4"}, {"Tank12", "Escort10"}, {"Tank01", "None"}, {"Tank09", "None"},
          {"Tank01", "None"}, {"Tank09", "None"}, {"Tank06", "None"}, {"Tank05", "None"}}},
        {"a draw beyond the packages", 11, 100000, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        b.computerNoAirUnits = c.noAir;
        // The starting order makes it visible where a package sets its own: package 9 begins with
        // units that keep Random4, then switches to Escort10 and None, while package 2 uses
        // TargetOre from its first unit.
        tarvoss::ComputerPurchase p = purse(c.money, "Random4");
        const int before = b.tankObjects.size();
        tarvoss::buyPackage(g, p, c.package);
        EXPECT_EQ(boughtSince(before), c.expected) << c.name;
    }
}

TEST_F(ComputerBuying, ABiasOfOneNeverBuys) {
    int wins1 = 0, wins20 = 0;
    for (int i = 0; i < 2000; ++i) {
        wins1 += tarvoss::biasWins(g, 1);
        wins20 += tarvoss::biasWins(g, 20);
    }
    EXPECT_EQ(wins1, 0);
    // With 2000 draws the accepted range is more than 300 and fewer than 460 wins, which leaves
    // room for chance.
    EXPECT_GT(wins20, 2000 * 15 / 100);
    EXPECT_LT(wins20, 2000 * 23 / 100);
}

// --- one purchase ---------------------------------------------------------------------------

TEST_F(ComputerBuying, APurchaseIsPlacedNearTheDeploymentPointAndPaidFromTheRunningMoney) {
    // The prices follow the order of the types bought below and add up to 4200, so the last
    // purchase must bring the money to exactly 0.
    const int price = 300 + 1300 + 500 + 1000 + 1000 + 100;
    tarvoss::ComputerPurchase p = purse(price, "ProtectBase");
    const int before = b.tankObjects.size();
    for (const char* type : {"Tank01", "Tank17", "Tank20", "Tank10", "Tank11", "Tank07"})
        EXPECT_TRUE(tarvoss::BuyTank(g, p, type)) << type;
    // The truck and the Tank10 get None although the running order is ProtectBase, and the Tank11
    // is recorded as Tank11_ini.
    EXPECT_EQ(boughtSince(before), (Bought{{"Tank01", "ProtectBase"}, {"Tank17", "ProtectBase"}, {"Tank20", "None"},
                                           {"Tank10", "None"}, {"Tank11_ini", "ProtectBase"}, {"Tank07", "ProtectBase"}}));
    EXPECT_EQ(p.Money, 0);
    EXPECT_EQ(p.Cost, price);
    EXPECT_EQ(b.colour("Red").money, 0) << "the player pays at the end of the buying";
    EXPECT_TRUE(game.hasConsoleLine("purchased Tank11_ini"));
    EXPECT_TRUE(game.hasConsoleLine("purchased Tank01"));
    // The new ids follow the buying order: before + 1 is the Tank01, + 2 the gunner and + 3 the
    // truck.
    EXPECT_FLOAT_EQ(b.tankObjects[before + 1]->rotation(), 90);
    EXPECT_FLOAT_EQ(b.tankObjects[before + 2]->rotation(), 0) << "the gunner faces the top";
    EXPECT_FLOAT_EQ(b.tankObjects[before + 3]->rotation(), 0) << "and so does the truck";
    EXPECT_EQ(b.addDecoy.size(), 0) << "a computer's decoy carries no label";

    EXPECT_FALSE(tarvoss::BuyTank(g, p, "Tank18")) << "no money left";
    // Plenty of money again, so the refusals that follow can't be caused by the price.
    p.Money = 100000;
    EXPECT_FALSE(tarvoss::BuyTank(g, p, "Tank16")) << "the computer never buys a kamikaze";
    b.computerNoAirUnits = 1;
    for (const char* air : {"Tank17", "Tank18", "Tank19"}) EXPECT_FALSE(tarvoss::BuyTank(g, p, air)) << air;
    // Refused purchases must not charge anything.
    EXPECT_EQ(p.Money, 100000);
}

TEST_F(ComputerBuying, TrucksAndGunnersSpreadWiderThanTheRest) {
    tarvoss::ComputerPurchase p = purse(1000000);
    float nearSpread = 0, wideSpread = 0;
    for (int i = 0; i < 40; ++i) {
        for (const char* type : {"Tank01", "Tank20"}) {
            ASSERT_TRUE(tarvoss::BuyTank(g, p, type));
            const Unit& u = *b.tankObjects.back();
            // The spread is the larger of the two axis offsets: a unit at (1070, 1180) is 70 and
            // 20 away from the deployment point and counts as 70.
            const float spread = std::max(std::fabs(u.x() - kDeployX), std::fabs(u.y() - kDeployY));
            (type == std::string("Tank01") ? nearSpread : wideSpread) =
                std::max(spread, type == std::string("Tank01") ? nearSpread : wideSpread);
        }
    }
    // The upper bounds are the limits of the scatter; the lower ones show that 40 purchases of
    // each type really use that room and aren't stacked on the point.
    EXPECT_LE(nearSpread, 30);
    EXPECT_GT(nearSpread, 20);
    EXPECT_LE(wideSpread, 100);
    EXPECT_GT(wideSpread, 60);
}

// --- the whole turn's buying ----------------------------------------------------------------

TEST_F(ComputerBuying, ADifficultyBonusComesFirstAndTheMoneyIsSettledAtTheEnd) {
    // Runs computerBuy as a whole, so what it buys may depend on chance. The checks therefore use
    // sums that hold for whatever was bought.
    struct Case {
        const char* player;
        int difficulty;
        int money;
        int bonus;
    };
    // The bonus is 100 for each step of difficulty above 1: 4 gives 300 and 10 gives 900. A human
    // player gets none at difficulty 4.
    const Case cases[] = {
        {"Computer", 1, 0, 0}, {"Computer", 4, 0, 300}, {"Computer", 10, 2000, 900}, {"Human", 4, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(std::string(c.player) + " at difficulty " + std::to_string(c.difficulty));
        b.colour("Red").player = c.player;
        b.diffStatus = c.difficulty;
        b.colour("Red").money = c.money;
        place("Tank01", "Blue", 3000, 3000);
        tarvoss::computerBuy(g);
        // The printed money already includes the bonus, so the bonus is added before anything is
        // bought.
        EXPECT_TRUE(game.hasConsoleLine("MONEY = " + std::to_string(c.money + c.bonus)));
        const tarvoss::ColourState& red = b.colour("Red");
        EXPECT_GE(red.money, 0);
        // What is left plus what was booked as spent must equal the start: for 2000 and a bonus of
        // 900 that is 2900.
        EXPECT_EQ(red.money + red.statMoney, c.money + c.bonus);
        // Counted again from the live Red units, because totalMoves must include the purchases and
        // not just the units present when the turn opened.
        int moves = 0;
        for (const auto& u : b.tankObjects)
            if (u->colour == tarvoss::Colour::Red && u->lives > 0 && u->moves > 0) moves += u->moves;
        EXPECT_EQ(b.totalMoves, moves) << "the units bought count in the turn's progress";
    }
}

TEST_F(ComputerBuying, WhatIsBoughtIsPaidForAndSeenThroughTheFog) {
    b.FogOfWarFlag = 1;
    // Three trucks at 500 and a rhino at 300 take 1800, which leaves 1100 for whatever else is
    // chosen. Only the first four purchases are therefore pinned exactly.
    b.colour("Red").money = 2900;
    Unit& far = place("Tank01", "Blue", 3000, 3000);
    const int before = b.tankObjects.size();
    tarvoss::computerBuy(g);
    const Bought bought = boughtSince(before);
    // The comparison below reads four entries, so a shorter list has to stop the test here.
    ASSERT_GE(bought.size(), 4u);
    EXPECT_EQ(Bought(bought.begin(), bought.begin() + 4),
              (Bought{{"Tank20", "None"}, {"Tank20", "None"}, {"Tank20", "None"}, {"Tank01", "Random5"}}))
        << "trucks first, then a rhino";
    const tarvoss::ColourState& red = b.colour("Red");
    EXPECT_GE(red.money, 0);
    EXPECT_EQ(red.money + red.statMoney, 2900);
    EXPECT_GE(red.statMoney, 1800);
    EXPECT_EQ(far.alpha(), 0) << "the fog was recomputed";
}

TEST_F(ComputerBuying, ABattleReplaysItsPurchasesFromTheSeed) {
    // Builds a separate game for each run, so nothing but the seed and the same opening can make
    // two runs agree.
    auto run = [](std::uint64_t seed) {
        testing_support::HeadlessGame::Setup setup;
        setup.seed = seed;
        testing_support::HeadlessGame game(setup);
        tarvoss::Game& g = game.g();
        openField(g);
        g.battle.colour("Red").money = 40000;
        g.battle.computerMainlyAirUnits = 50;
        g.battle.computerMainlyRocketUnits = 50;
        tarvoss::placeUnit(g, "Tank01", "Blue", 1500, 1000);
        tarvoss::computerBuy(g);
        std::vector<std::string> out;
        // Positions are part of the record, so the scatter around the deployment point must repeat
        // as well as the choice of units.
        for (const auto& u : g.battle.tankObjects)
            out.push_back(u->type.str() + " " + u->AI.str() + " " + std::to_string(u->x()) + " " + std::to_string(u->y()));
        out.push_back(std::to_string(g.battle.colour("Red").money));
        return out;
    };
    const auto first = run(11);
    EXPECT_EQ(first, run(11));
    // Three entries are no purchases: the base, the Blue tank and the money line. More than 12
    // entries therefore means at least 10 units bought.
    EXPECT_GT(first.size(), 12u) << "a package was bought";
}

}  // namespace
