// SPDX-License-Identifier: GPL-3.0-or-later
// Campaign missions 4, 5, 6 and 8: the sides, money, settings and forces each mission brings in
// after the campaign start's fixed settings and the battle reset.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "maps/MapBuilders.h"
#include "platform/Physics.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"

using namespace tarvoss;

namespace {

using testing_support::unitsOf;

using Point = std::pair<float, float>;
// The order is the key to every per-colour array in MissionCase: index 0 is Red, 1 Blue, 2 Yellow,
// 3 Green. Reordering it would check each row against the wrong side.
constexpr std::array<const char*, 4> kColours{"Red", "Blue", "Yellow", "Green"};

testing_support::HeadlessGame::Setup quietSetup() {
    testing_support::HeadlessGame::Setup s;
    s.startUp = false;
    return s;
}

// What the campaign start sets before the reset and the mission builder.
void startMission(Game& g, void (*mission)(Game&)) {
    // The settings go in first, then resetBattle, then the builder, so the builder has the last
    // word. Campaign04 shows it: buyMenuOptions goes in as 20 and must come out as 9.
    BattleState& b = g.battle;
    b.FogOfWarFlag = 1;
    for (const char* c : kColours) {
        // Blue, Yellow and Green all go in as "None", so a "Computer" in the table can't be a
        // value left from this loop.
        b.colour(c).player = std::string_view(c) == "Red" ? "Human" : "None";
        b.colour(c).team = Team::None;
    }
    b.diffStatus = 1;
    b.buyMenuOptions = 20;
    resetBattle(g);
    mission(g);
}

// Positions are compared exactly, which works because the tests pass whole numbers that a float
// holds without rounding. The first match in the order of unitsOf is returned, and nullptr when
// nothing stands precisely there.
Unit* unitAt(Game& g, std::string_view colour, std::string_view type, float x, float y) {
    for (Unit* u : unitsOf(g, colour, type))
        if (u->x() == x && u->y() == y) return u;
    return nullptr;
}

// Tank19 falls through to 2, and so would any other type, so callers must pass one of the three
// tower types.
int shotsPerTurn(std::string_view tower) { return tower == "Tank11" ? 3 : tower == "Tank15" ? 1 : 2; }

// The rows fill this struct by position. A new field in the middle shifts every number after it,
// and since most are ints the compiler may not object.
struct MissionCase {
    const char* map;
    void (*build)(Game&);
    // World units, in whole multiples of the 854 ground tile: 3416 is 4 tiles, 4270 is 5, 5124 is
    // 6 and 5978 is 7.
    float width, height;
    std::array<const char*, 4> players;
    std::array<const char*, 4> teams;
    std::array<int, 4> money;
    // In these rows a colour with a base has its deploy point at the base's x and 150 to 250 units
    // from it in y, such as Red's base at (1700, 400) and point (1700, 600) in Campaign04. The
    // other colours keep (0, 0).
    std::array<Point, 4> deploy;
    int buyMenuOptions, noAir, mainlyAir, mainlyRocket, diffStatus;
    std::array<int, 4> records;  // tankObjects entries per colour: bases, walls, towers, units
    int terrain, water, ore;
    // Counted over all colours: the 4 of Campaign05 are Red's, the 7 of Campaign08 are Blue's.
    int towers;  // ready towers
};

// The record counts must agree with the detailed tests below. Blue's 16 in Campaign04 are 1 base,
// 4 walls, 3 towers and 8 Tank01; its 44 in Campaign05 are all mobile units; its 20 in Campaign08
// are 1 base, 12 walls and 7 towers.
const MissionCase kMissions[] = {
    {"Campaign04", Campaign04, 3416, 3416, {"Human", "Computer", "None", "Computer"}, {"A", "-", "-", "A"},
     {2000, 2000, 0, 0}, {{{1700, 600}, {2500, 2900}, {0, 0}, {0, 0}}}, 9, 1, 0, 0, 1, {1, 16, 0, 2}, 142, 0, 7, 3},
    {"Campaign05", Campaign05, 4270, 4270, {"Human", "Computer", "None", "None"}, {"-", "-", "-", "-"},
     {0, 0, 0, 0}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 20, 0, 0, 0, 1, {20, 44, 0, 0}, 60, 0, 30, 4},
    {"Campaign06", Campaign06, 5978, 5124, {"Human", "Computer", "Computer", "None"}, {"-", "-", "-", "-"},
     {2500, 2500, 2500, 0}, {{{1900, 1700}, {5000, 850}, {2000, 4550}, {0, 0}}}, 13, 1, 0, 2, 2, {3, 3, 4, 0}, 208, 0,
     16, 0},
    {"Campaign08", Campaign08, 4270, 4270, {"Human", "Computer", "None", "None"}, {"-", "-", "-", "-"},
     {2000, 2000, 0, 0}, {{{500, 3800}, {3800, 3800}, {0, 0}, {0, 0}}}, 18, 0, 20, 0, 3, {1, 20, 0, 0}, 43, 124, 8, 7},
};

TEST(MissionsA, BringInTheirSidesSettingsAndForces) {
    for (const MissionCase& m : kMissions) {
        SCOPED_TRACE(m.map);
        // Each row gets its own game, so nothing one mission leaves behind can reach the next.
        testing_support::HeadlessGame hg(quietSetup());
        Game& g = hg.g();
        startMission(g, m.build);
        BattleState& b = g.battle;

        EXPECT_EQ(b.Map, m.map);
        EXPECT_EQ(b.worldLimits.XMax, m.width);
        EXPECT_EQ(b.worldLimits.YMax, m.height);
        // One tile per 854 by 854 square: Campaign06 is 7 by 6, so 42 tiles.
        EXPECT_EQ(b.Ground.size(), static_cast<int>(m.width / 854) * static_cast<int>(m.height / 854));
        for (auto& tile : b.Ground) EXPECT_EQ(tile->file, "Ground01.png");
        EXPECT_EQ(b.FogOfWarFlag, 1);
        EXPECT_EQ(b.buyMenuOptions, m.buyMenuOptions);
        EXPECT_EQ(b.computerNoAirUnits, m.noAir);
        EXPECT_EQ(b.computerMainlyAirUnits, m.mainlyAir);
        EXPECT_EQ(b.computerMainlyRocketUnits, m.mainlyRocket);
        EXPECT_EQ(b.diffStatus, m.diffStatus);

        int records = 0;
        for (std::size_t i = 0; i < kColours.size(); ++i) {
            const char* colour = kColours[i];
            SCOPED_TRACE(colour);
            const ColourState& c = b.colour(colour);
            EXPECT_EQ(c.player, m.players[i]);
            EXPECT_EQ(teamName(c.team), m.teams[i]);
            EXPECT_EQ(c.money, m.money[i]);
            EXPECT_EQ(c.deployX, m.deploy[i].first);
            EXPECT_EQ(c.deployY, m.deploy[i].second);
            EXPECT_EQ(static_cast<int>(unitsOf(g, colour).size()), m.records[i]);
            for (Unit* u : unitsOf(g, colour)) EXPECT_EQ(teamName(u->team), m.teams[i]);  // alliances set before the forces
            records += m.records[i];
        }
        // The sum over the four colours must be the whole list, so a record of no listed colour
        // shows up here. Campaign04 gives 1 + 16 + 0 + 2 = 19.
        EXPECT_EQ(b.tankObjects.size(), records);
        EXPECT_EQ(b.treeObjects.size(), m.terrain);
        EXPECT_EQ(b.waterObjects.size(), m.water);
        EXPECT_EQ(b.oreObjects.size(), m.ore);

        int towers = 0;
        // The battle's lists are indexed from 1, and a unit's id must equal its place in the list.
        for (int i = 1; i <= b.tankObjects.size(); ++i) {
            Unit& u = *b.tankObjects[i];
            EXPECT_EQ(u.id, i);
            // A tower type that still carries "_ini" has not been deployed. Such a type would also
            // slip past the type filter below, so it is caught before it.
            EXPECT_EQ(u.type.name().find("_ini"), std::string_view::npos) << "tower left undeployed at " << u.x() << "," << u.y();
            if (u.type != "Tank11" && u.type != "Tank15" && u.type != "Tank19") continue;
            ++towers;
            SCOPED_TRACE(u.type.str() + " at " + std::to_string(u.x()) + "," + std::to_string(u.y()));
            EXPECT_EQ(u.moves, 0);
            EXPECT_EQ(u.reset, 0);
            EXPECT_EQ(u.shots, shotsPerTurn(u.type));  // it may fire in its first turn
            EXPECT_EQ(u.shotsreset, shotsPerTurn(u.type));
            // The checks below dereference the body and the image, so these two are ASSERTs. A
            // failure ends the whole test, including the missions still to come in the table.
            ASSERT_NE(u.view->body(), nullptr);
            EXPECT_EQ(u.view->body()->kindOf(), tv::BodyKind::Static);
            auto* image = dynamic_cast<tv::Image*>(u.view.get());
            ASSERT_NE(image, nullptr);
            // The picture has to follow both type and colour: a Blue Tank11 shows
            // "Tank11x_Blue.png".
            EXPECT_EQ(image->file, u.type.str() + "x_" + colourText(u.colour) + ".png");
        }
        EXPECT_EQ(towers, m.towers);
    }
}

TEST(MissionsA, BushlandMissionGivesRedAnAllyWithoutABaseAndBlueAShelteredTower) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    startMission(g, Campaign04);
    ASSERT_NE(unitAt(g, "Red", "Base", 1700, 400), nullptr);
    EXPECT_TRUE(unitsOf(g, "Green", "Base").empty());
    // These two Tank09 are all that Green has, matching its 2 records in the table.
    for (float x : {1900.0f, 2100.0f}) {
        Unit* scorpion = unitAt(g, "Green", "Tank09", x, 700);
        ASSERT_NE(scorpion, nullptr);
        EXPECT_EQ(scorpion->rotation(), 180);
        EXPECT_EQ(scorpion->AI, "Stationary20");
    }
    EXPECT_NE(unitAt(g, "Blue", "Base", 2500, 3150), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank15", 2050, 2200), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank11", 2700, 2500), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank11", 600, 2500), nullptr);
    EXPECT_EQ(unitsOf(g, "Blue", "Wall").size(), 4u);
    // ASSERT comes first because the next line reads the rotation through the same lookup.
    ASSERT_NE(unitAt(g, "Blue", "Wall", 2175, 2225), nullptr);
    EXPECT_EQ(unitAt(g, "Blue", "Wall", 2175, 2225)->rotation(), 90);
    EXPECT_EQ(unitsOf(g, "Blue", "Tank01").size(), 8u);
    EXPECT_NE(unitAt(g, "Blue", "Tank01", 2640, 2750), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank01", 2740, 2850), nullptr);
    for (auto& d : g.battle.oreObjects) EXPECT_EQ(d.ore, 5000);
}

TEST(MissionsA, OreRushMissionSetsRedInTheFieldAndBlueInTheFourCorners) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    startMission(g, Campaign05);
    BattleState& b = g.battle;
    // The 30 deposits of the field, each near its grid point and holding 500..4000.
    ASSERT_EQ(b.oreObjects.size(), 30);
    // d counts on through both loops, with i choosing the column and j the row. Deposit 1 belongs
    // at (1750, 1900), deposit 6 at (2000, 1900) and deposit 30 at (3000, 2900), so the builder's
    // laying order matters.
    int d = 1;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 0; j <= 4; ++j, ++d) {
            const auto& ore = b.oreObjects[d];
            EXPECT_LE(std::fabs(ore.view->x - (1500 + 250.0f * i)), 50);
            EXPECT_LE(std::fabs(ore.view->y - (1900 + 250.0f * j)), 50);
            EXPECT_GE(ore.ore, 500);
            EXPECT_LE(ore.ore, 4000);
        }
    }
    const std::pair<Point, float> towers[] = {
        {{1600, 2400}, 270}, {{3100, 2400}, 90}, {{2400, 1700}, 0}, {{2400, 3100}, 180}};
    // The turn follows the tower's side of the field: 270 on the west, 90 on the east, 0 on the
    // north and 180 on the south.
    for (const auto& [p, rotation] : towers) {
        Unit* t = unitAt(g, "Red", "Tank11", p.first, p.second);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rotation(), rotation);
    }
    EXPECT_EQ(unitAt(g, "Red", "Tank10", 2050, 2150)->rotation(), 315);  // laid at -45
    EXPECT_EQ(unitAt(g, "Red", "Tank12", 1850, 2700)->rotation(), 225);
    // The counts add up to 44, Blue's full record count in the table, so no other Blue type has
    // room.
    const std::pair<const char*, int> blue[] = {{"Tank01", 20}, {"Tank06", 5}, {"Tank03", 5}, {"Tank04", 5},
                                                {"Tank09", 5}, {"Tank12", 2}, {"Tank13", 1}, {"Tank14", 1}};
    for (const auto& [type, n] : blue) EXPECT_EQ(static_cast<int>(unitsOf(g, "Blue", type).size()), n) << type;
    for (Unit* u : unitsOf(g, "Blue")) {
        EXPECT_EQ(u->rotation(), 0);
        EXPECT_EQ(u->AI, "None");
    }
    EXPECT_NE(unitAt(g, "Blue", "Tank03", 870, 650), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank09", 3890, 650), nullptr);
    EXPECT_TRUE(unitsOf(g, "Red", "Base").empty());
    EXPECT_TRUE(unitsOf(g, "Blue", "Base").empty());
}

TEST(MissionsA, DesolatePlainsMissionHasThreeBasesAndRichOreInTheSouthAndEast) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    startMission(g, Campaign06);
    BattleState& b = g.battle;
    EXPECT_NE(unitAt(g, "Red", "Base", 1900, 1500), nullptr);
    EXPECT_EQ(unitAt(g, "Red", "Tank04", 2100, 1700)->rotation(), 90);
    EXPECT_NE(unitAt(g, "Blue", "Base", 5000, 700), nullptr);
    EXPECT_EQ(unitAt(g, "Blue", "Tank03", 4900, 1500)->AI, "Stationary9");
    EXPECT_EQ(unitAt(g, "Blue", "Tank13", 5000, 1500)->AI, "Stationary9");
    EXPECT_NE(unitAt(g, "Yellow", "Base", 2000, 4700), nullptr);
    for (float x : {500.0f, 600.0f, 700.0f}) EXPECT_EQ(unitAt(g, "Yellow", "Tank05", x, 3800)->AI, "Stationary5");

    ASSERT_EQ(b.oreObjects.size(), 16);
    // The bounds keep 500 units off every edge of the 5978 by 5124 map: 5978 - 500 = 5478 and 5124
    // - 500 = 4624.
    for (int d = 7; d <= 9; ++d) {  // three of 3000 at random points
        const auto& ore = b.oreObjects[d];
        EXPECT_EQ(ore.ore, 3000);
        EXPECT_GE(ore.view->x, 500);
        EXPECT_LE(ore.view->x, 5478);
        EXPECT_GE(ore.view->y, 500);
        EXPECT_LE(ore.view->y, 4624);
    }
    for (int d = 10; d <= 16; ++d) EXPECT_EQ(b.oreObjects[d].ore, 6000);
    EXPECT_EQ(b.oreObjects[1].ore, 2000);
    EXPECT_EQ(b.oreObjects[3].ore, 3000);
}

TEST(MissionsA, MediterraneanMissionLeavesRedsSouthWestClearAndWallsBlueIn) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    startMission(g, Campaign08);
    BattleState& b = g.battle;
    EXPECT_NE(unitAt(g, "Red", "Base", 500, 4000), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Base", 3800, 4000), nullptr);
    const auto walls = unitsOf(g, "Blue", "Wall");
    ASSERT_EQ(walls.size(), 12u);
    // The index stands for the position, so the walls must be recorded from north to south. The
    // first is at y 3150 and the twelfth at 3150 + 1100 = 4250.
    for (std::size_t k = 0; k < walls.size(); ++k) {
        EXPECT_EQ(walls[k]->x(), 2300);
        EXPECT_EQ(walls[k]->y(), 3150 + 100.0f * k);
        EXPECT_EQ(walls[k]->rotation(), 90);
    }
    for (float y : {3200.0f, 3500.0f, 3800.0f, 4100.0f}) EXPECT_NE(unitAt(g, "Blue", "Tank15", 2400, y), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank15", 3500, 400), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank11", 3100, 3400), nullptr);
    EXPECT_NE(unitAt(g, "Blue", "Tank11", 3100, 4000), nullptr);
    // Apart from the base, Blue has walls and towers here, so whatever is not a wall must be a
    // tower turned to 270.
    for (Unit* u : unitsOf(g, "Blue")) {
        if (u->type != "Base") {
            EXPECT_EQ(u->rotation(), u->type == "Wall" ? 90 : 270);
        }
    }

    // Only the two added rocks stand in the south-west; none of the trees.
    for (auto& t : b.treeObjects) {
        const auto* image = dynamic_cast<const tv::Image*>(t.view.get());
        ASSERT_NE(image, nullptr);
        // rfind with position 0 matches at the start of the name alone, so pictures not named
        // "Trees..." are passed over.
        if (image->file.rfind("Trees", 0) != 0) continue;
        // 2135 is half the 4270 width and y grows southward, so a tree fails when it is both in
        // the west half and below 3100.
        EXPECT_FALSE(image->x < 2135 && image->y > 3100) << image->x << "," << image->y;
    }
    int rich = 0;
    // The limit is strict: a deposit of exactly 5000 does not count as rich.
    for (auto& d : b.oreObjects) rich += d.ore > 5000 ? 1 : 0;
    EXPECT_EQ(rich, 2);
}

}  // namespace
