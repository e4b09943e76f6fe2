// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "model/ModelFixture.h"

namespace model_test {
namespace {

using namespace tarvoss;

// Checks what a battle leaves behind, how a world is laid out, and who counts as a friend. The
// central test fills the battle with leftovers through dirtyBattle, resets it, and compares the
// state with a fresh start, using onStage to see whether a display object is still a direct child
// of the stage. dirtyBattle needs a battle already started, because it draws into the GameObjects
// layer. The other tests set teams or look up colour names, then read the answers for the colour
// in WhoseTurn.
bool onStage(Game& g, const tv::DisplayObject* obj) {
    for (const auto& child : g.pf.display.stage().children())
        if (child.get() == obj) return true;
    return false;
}

// Plays a little of a battle: units, terrain, ore, marks, a pending timer, statistics.
void dirtyBattle(Game& g) {
    BattleState& b = g.battle;
    placeUnit(g, "Tank01", "Red", 500, 500);
    placeUnit(g, "Tank17", "Blue", 900, 500);
    placeUnit(g, "Base", "Blue", 1500, 1500);
    placeTree(g, "Trees.png", 200, 200, 0);
    placeWater(g, 300, 800, 0);
    DefineOre(g, 2000, 2000, 4000);
    // One entry is appended to each list by hand, so its counter must be moved to 2, the next free
    // position, by hand as well.
    b.smoke.append(SmokeEntry{1, "Smoke", nullptr});
    b.smokeN = 2;
    b.crack.append(CrackEntry{3, nullptr});
    b.crackN = 2;
    b.addDecoy.append(DecoyLabel{1, Colour::Red, nullptr});
    b.decoyId = 2;
    b.bulletTracing.append(g.pf.display.newLine({0, 0}, {10, 10}, b.GameObjects.get()));
    b.traceN = 2;
    // The callback writes Map through a reference to the battle, so a timer that outlived the
    // reset would show itself as a changed map name.
    b.myTimers.append(g.pf.clock.performWithDelay(1000, [&b] { b.Map = "stale timer fired"; }));
    b.myTimersN = 2;
    b.InfoBar = g.pf.display.newGroup();
    b.WhoseTurn = Colour::Green;
    b.turnsPlayed = 4;
    b.ScaleX = b.ScaleY = 0.5f;
    b.armed = 1;
    b.nextT = 3;
    b.buyMenuOptions = 9;
    b.computerNoAirUnits = 1;
    b.computerMainlyAirUnits = 20;
    b.computerMainlyRocketUnits = 20;
    b.moveLogic = 1;
    b.TeamAUnits = b.TeamBUnits = b.TeamCUnits = 2;
    for (const char* name : BattleState::kColours) {
        ColourState& c = b.colour(name);
        c.units = 3;
        c.statMoney = 700;
        c.statUnits = c.statHP = c.statKills = c.statKillHP = 5;
        c.trend = {1, 2, 3};
    }
}

TEST_F(ModelTest, SecondBattleStartsClean) {
    startBattle("HCNH");
    // Set after startBattle and before the reset under test: team and fog are choices that have to
    // survive it.
    b().colour("Red").team = Team::A;
    b().FogOfWarFlag = 0;
    dirtyBattle(g());
    // Both handles are copied before the reset, so the old layer and bar can still be looked for
    // on the stage afterwards.
    auto oldLayer = b().GameObjects;
    auto oldBar = b().InfoBar;
    // Without bodies to begin with, the later check for zero bodies would prove nothing.
    ASSERT_GT(g().pf.physics.bodyCount(), 0u);

    resetBattle(g());

    const BattleState& s = b();
    EXPECT_FALSE(onStage(g(), oldLayer.get()));
    EXPECT_FALSE(onStage(g(), oldBar.get()));
    EXPECT_EQ(g().pf.physics.bodyCount(), 0u);
    EXPECT_EQ(s.WhoseTurn, Colour::Red);
    EXPECT_EQ(s.turnsPlayed, 0);
    EXPECT_EQ(s.ScaleX, 1);
    EXPECT_EQ(s.ScaleY, 1);
    EXPECT_EQ(s.armed, 0);
    EXPECT_TRUE(s.tankObjects.empty() && s.treeObjects.empty() && s.waterObjects.empty() && s.oreObjects.empty());
    EXPECT_TRUE(s.addDecoy.empty() && s.bulletTracing.empty() && s.smoke.empty() && s.crack.empty());
    EXPECT_TRUE(s.myTimers.empty() && s.Ground.empty());
    // The lists count from 1, so the next position in an empty one is 1, not 0.
    for (int counter : {s.tankId, s.treeId, s.waterId, s.oreId, s.decoyId, s.traceN, s.smokeN, s.crackN,
                        s.myTimersN, s.nextT})
        EXPECT_EQ(counter, 1);
    EXPECT_EQ(s.buyMenuOptions, 20);
    // dirtyBattle made these 1, 20, 20 and 1. None is negative, so leftovers cannot cancel out to
    // a zero sum.
    EXPECT_EQ(s.computerNoAirUnits + s.computerMainlyAirUnits + s.computerMainlyRocketUnits + s.moveLogic, 0);
    EXPECT_EQ(s.TeamAUnits + s.TeamBUnits + s.TeamCUnits, 0);
    for (const char* name : BattleState::kColours) {
        const ColourState& c = s.colour(name);
        EXPECT_EQ(c.units + c.statMoney + c.statUnits + c.statHP + c.statKills + c.statKillHP, 0) << name;
        EXPECT_TRUE(c.trend.empty()) << name;
    }
    // The players and sides belong to the setup, not to the battle.
    EXPECT_EQ(s.colour("Blue").player, "Computer");
    EXPECT_EQ(s.colour("Yellow").player, "None");
    EXPECT_EQ(s.colour("Red").team, Team::A);
    EXPECT_EQ(s.FogOfWarFlag, 0);

    // The first battle's timer never reaches the second battle.
    newWorld(g(), "Second", 3416, 3416, "Ground01.png");
    // Twice the stale timer's delay of 1000, so it would have fired by now if it were still
    // pending.
    g().pf.advance(2000);
    EXPECT_EQ(b().Map, "Second");
    EXPECT_EQ(placeUnit(g(), "Tank02", "Red", 100, 100).id, 1);
    EXPECT_EQ(g().pf.physics.bodyCount(), 1u);
}

TEST_F(ModelTest, NewWorldLaysTheGroundGrid) {
    startBattle();
    newWorld(g(), "Level05", 3416, 2562, "Ground02.png");
    EXPECT_EQ(b().Map, "Level05");
    EXPECT_EQ(b().worldLimits.XMax, 3416);
    EXPECT_EQ(b().worldLimits.YMax, 2562);
    // Both limits come out negative, -2562 and -2082.
    EXPECT_EQ(b().adjustedXMax, 854 - 3416);
    EXPECT_EQ(b().adjustedYMax, 480 - 2562);
    // 3416 / 854 gives 4 columns and 2562 / 854 gives 3 rows. startBattle had already laid a
    // square world, so 12 also shows that the old tiles were replaced, not added to. The test
    // stops here on a mismatch because tiles are read by index below.
    ASSERT_EQ(b().Ground.size(), 4 * 3);
    // Rows outer, columns inner; odd columns turned round.
    const auto& sixth = *b().Ground[6];  // row 1, column 1
    // Positions are tile centres: half a tile is 427, so row 1 and column 1 lie at 1281.
    EXPECT_EQ(sixth.x, 427 + 854);
    EXPECT_EQ(sixth.y, 427 + 854);
    EXPECT_EQ(sixth.rotation, 180);
    EXPECT_EQ(b().Ground[5]->rotation, 0);
    EXPECT_EQ(b().Ground[5]->file, "Ground02.png");
    EXPECT_EQ(b().Ground[1]->parent(), b().GameObjects.get());
    EXPECT_TRUE(onStage(g(), b().GameObjects.get()));
}

TEST_F(ModelTest, FriendsAreOwnUnitsAndAlliesOfTheColourInTurn) {
    startBattle();
    // Teams have to be set before placing, since a unit takes its colour's team when it is
    // created.
    b().colour("Red").team = Team::A;
    b().colour("Blue").team = Team::A;
    b().colour("Yellow").team = Team::B;
    // These references are used after further units are placed, so a record must keep its address
    // while the list grows.
    Unit& red = placeUnit(g(), "Tank01", "Red", 100, 100);
    Unit& blue = placeUnit(g(), "Tank01", "Blue", 200, 100);
    Unit& yellow = placeUnit(g(), "Tank01", "Yellow", 300, 100);
    Unit& green = placeUnit(g(), "Tank01", "Green", 400, 100);
    EXPECT_EQ(blue.team, Team::A);
    EXPECT_EQ(green.team, Team::None);

    b().WhoseTurn = Colour::Red;
    EXPECT_EQ(allianceKey(g()), AllianceKey{Team::A});
    EXPECT_TRUE(isFriendly(g(), red));
    EXPECT_TRUE(isFriendly(g(), blue));
    EXPECT_FALSE(isFriendly(g(), yellow));
    EXPECT_FALSE(isFriendly(g(), green));

    // Without an alliance only the colour's own units are friends, not other loners.
    b().WhoseTurn = Colour::Green;
    EXPECT_EQ(allianceKey(g()), AllianceKey{});
    EXPECT_TRUE(isFriendly(g(), green));
    EXPECT_FALSE(isFriendly(g(), red));
    EXPECT_FALSE(isFriendly(g(), yellow));

    // The alliance was copied at creation; a later change leaves existing units alone.
    b().colour("Blue").team = Team::None;
    EXPECT_EQ(blue.team, Team::A);
    b().WhoseTurn = Colour::Red;
    EXPECT_TRUE(isFriendly(g(), blue));
}

TEST_F(ModelTest, UnknownColourNamesGetAThrowAwayRecord) {
    startBattle();
    ColourState& purple = b().colour("Purple");
    // The write goes to a record nobody keeps: the next lookup of the same name gives money 0
    // again.
    purple.money = 999;
    EXPECT_EQ(b().colour("Purple").money, 0);
    EXPECT_EQ(b().colour("Purple").player, "None");
    EXPECT_FALSE(inPlay(g(), "Purple"));
    EXPECT_TRUE(inPlay(g(), "Red"));
    setDeployPoint(g(), "Purple", 1, 2);  // lands nowhere
    setDeployPoint(g(), "Yellow", 1200, 300);
    EXPECT_EQ(b().colour("Yellow").deployX, 1200);
    EXPECT_EQ(b().colour("Yellow").deployY, 300);
    b().WhoseTurn = Colour::None;  // a turn of no colour has no side either
    EXPECT_EQ(allianceKey(g()), AllianceKey{});

    // A mistyped name is said on the console, once a battle, and never silently.
    auto said = [&] {
        int n = 0;
        for (const std::string& line : g().pf.console.lines()) n += line == "unknown colour 'Purple': ignored";
        return n;
    };
    // The name has been looked up several times by now, yet the console holds a single line.
    EXPECT_EQ(said(), 1);
    // A new battle allows the message again, while the console keeps the old line, hence 2.
    startBattle();
    b().colour("Purple");
    EXPECT_EQ(said(), 2);
}

}  // namespace
}  // namespace model_test
