// SPDX-License-Identifier: GPL-3.0-or-later
// The army maps 10 to 12: no money, no bases, equal armies for every colour in play, and the
// valley and mountain terrain that the campaign lays again.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/model/BattleState.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "maps/ScenarioLayouts.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"
#include "support/Sides.h"

namespace {

using testing_support::pictureOf;
using testing_support::unitsOf;

using testing_support::HeadlessGame;
using testing_support::setPlayers;
using tarvoss::Game;

// Builds maps 10 to 12 in a headless game and compares the resulting lists with tables of expected
// counts and places. A parameterised suite runs each map with four mixes of players and checks
// what the three have in common; the other tests go through the armies, rocks, tree lines or
// deposits of single maps. Both fixtures set the players, reset the battle and then build, in that
// order. Fixed places are compared exactly and drawn ones only within their spread. Many checks go
// by position in a list, so the order in which a builder lays its pieces matters.
constexpr const char* kColours[] = {"Red", "Blue", "Yellow", "Green"};

// armySize counts the units of one colour in play, while terrain and ore are totals for the whole
// map.
struct ArmyMapCase {
    int map;
    const char* name;
    float xMax, yMax;
    int tiles;
    const char* ground;
    int armySize;
    int terrain;  // rocks and trees
    int ore;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const ArmyMapCase& c, std::ostream* os) { *os << c.name; }

// Tiles follow from the world size: 4270 / 854 = 5 columns and 3416 / 854 = 4 rows make 20.
const ArmyMapCase kArmyMaps[] = {
    {10, "Battle01", 4270, 3416, 20, "Ground01.png", 22, 75, 0},
    {11, "Battle02", 3416, 3416, 16, "Ground01.png", 8, 47, 0},
    {12, "Battle03", 4270, 4270, 25, "Ground02.png", 8, 163, 5},
};

class ArmyMaps : public ::testing::TestWithParam<std::tuple<ArmyMapCase, const char*>> {
protected:
    HeadlessGame hg{HeadlessGame::Setup{.startUp = false}};
    Game& g = hg.g();

    void build(const ArmyMapCase& m, const std::string& players) {
        setPlayers(g, players);
        g.battle.colour("Red").money = 777;  // left over: the builder must clear it
        tarvoss::resetBattle(g);
        ASSERT_TRUE(tarvoss::buildSkirmishMap(g, m.map));
    }
};

// Only colours in play get units, but money and deploy points are checked for all four. Map 10
// with HCNN gives 2 * 22 = 44 units, and none for Yellow and Green.
TEST_P(ArmyMaps, SetsTheWorldAndAnArmyPerColourInPlay) {
    const auto& [m, players] = GetParam();
    build(m, players);
    const auto& b = g.battle;

    EXPECT_EQ(b.Map, m.name);
    EXPECT_EQ(b.worldLimits.XMax, m.xMax);
    EXPECT_EQ(b.worldLimits.YMax, m.yMax);
    EXPECT_EQ(b.adjustedXMax, 854 - m.xMax);
    EXPECT_EQ(b.adjustedYMax, 480 - m.yMax);
    ASSERT_EQ(b.Ground.size(), m.tiles);
    for (const auto& tile : b.Ground) EXPECT_EQ(tile->file, m.ground);
    EXPECT_EQ(b.treeObjects.size(), m.terrain);
    EXPECT_EQ(b.oreObjects.size(), m.ore);
    EXPECT_EQ(b.waterObjects.size(), 0);
    EXPECT_EQ(b.buyMenuOptions, 20);

    int inPlay = 0;
    for (int i = 0; i < 4; ++i) {
        const bool plays = std::string(players)[static_cast<std::size_t>(i)] != 'N';
        inPlay += plays;
        EXPECT_EQ(b.colour(kColours[i]).money, 0) << kColours[i];
        EXPECT_EQ(unitsOf(g, kColours[i]).size(), plays ? static_cast<std::size_t>(m.armySize) : 0u)
            << kColours[i];
    }
    EXPECT_EQ(b.tankObjects.size(), inPlay * m.armySize);

    // The same four points hold for all three maps, whatever their size, and also for colours not
    // in play.
    const std::pair<float, float> deploy[] = {{500, 500}, {2600, 2900}, {500, 2850}, {2600, 600}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.colour(kColours[i]).deployX, deploy[i].first) << kColours[i];
        EXPECT_EQ(b.colour(kColours[i]).deployY, deploy[i].second) << kColours[i];
    }
    for (int id = 1; id <= b.tankObjects.size(); ++id) {
        const auto& u = *b.tankObjects[id];
        EXPECT_EQ(u.id, id);
        EXPECT_NE(u.type, "Base");
        EXPECT_NE(u.type, "Wall");
        EXPECT_EQ(pictureOf(u.view), u.type.str() + "x_" + colourText(u.colour) + ".png");
    }
    for (int id = 1; id <= b.treeObjects.size(); ++id) EXPECT_EQ(b.treeObjects[id].id, id);
}

// Three maps with four strings of players make twelve cases. The strings leave each colour out at
// least once.
INSTANTIATE_TEST_SUITE_P(AllColoursAndDuels, ArmyMaps,
                         ::testing::Combine(::testing::ValuesIn(kArmyMaps),
                                            ::testing::Values("HHHH", "HCNN", "NHNC", "CNHN")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// Takes the map as an argument, so one test can build several maps in turn in the same game; each
// build resets the battle first.
class ScenarioMaps : public ::testing::Test {
protected:
    HeadlessGame hg{HeadlessGame::Setup{.startUp = false}};
    Game& g = hg.g();

    void build(int map, const std::string& players = "HCCC") {
        setPlayers(g, players);
        tarvoss::resetBattle(g);
        ASSERT_TRUE(tarvoss::buildSkirmishMap(g, map));
    }
};

using Place = std::tuple<std::string, float, float>;  // type, x, y

// A multiset ignores the order of placing but still counts doubles, so a missing or an extra unit
// of the same type and place shows.
std::multiset<Place> placesOf(const Game& g, const std::string& colour) {
    std::multiset<Place> out;
    for (const auto* u : unitsOf(g, colour)) out.insert({u->type.str(), u->x(), u->y()});
    return out;
}

// Red's corner is written out unit by unit, 10 + 3 + 6 + 3 = 22, and the other three are derived
// from it by shifting.
TEST_F(ScenarioMaps, BattlefieldArmiesStandInTheirCorners) {
    build(10);
    std::multiset<Place> red;
    for (float y : {400.0f, 550.0f})
        for (int k = 0; k < 5; ++k) red.insert({"Tank01", 460.0f + 60 * k, y});
    for (int k = 0; k < 3; ++k) red.insert({"Tank06", 460.0f + 60 * k, 700});
    for (auto [type, y] : {std::pair{"Tank02", 400.0f}, {"Tank03", 550.0f}, {"Tank12", 720.0f}})
        for (float x : {800.0f, 880.0f}) red.insert({type, x, y});
    red.insert({"Tank04", 1040, 400});
    red.insert({"Tank05", 1120, 400});
    red.insert({"Tank09", 1040, 550});
    EXPECT_EQ(placesOf(g, "Red"), red);

    // The east keeps the blocks 3100 further right but turns Tank04, Tank05, Tank09 inward;
    // the south stands 2380 lower.
    auto moved = [&](float shiftY, bool east) {
        std::multiset<Place> out;
        for (auto [type, x, y] : red) {
            float nx = x;
            // A plain shift would take 1040 to 4140; instead the three single tanks stand at 3340
            // and 3420, left of the blocks, which run from 460 + 3100 = 3560 to 3980.
            if (east) nx = x == 1040 ? 3340 : x == 1120 ? 3420 : x + 3100;
            out.insert({type, nx, y + shiftY});
        }
        return out;
    };
    EXPECT_EQ(placesOf(g, "Blue"), moved(2380, true));
    EXPECT_EQ(placesOf(g, "Yellow"), moved(2380, false));
    EXPECT_EQ(placesOf(g, "Green"), moved(0, true));

    // The two upper armies face down, 180, and the two lower ones up, 0, so they look at each
    // other.
    const std::map<std::string, float> turn{{"Red", 180}, {"Blue", 0}, {"Yellow", 0}, {"Green", 180}};
    for (const auto& u : g.battle.tankObjects) {
        EXPECT_EQ(u->rotation(), turn.at(colourText(u->colour)));
        EXPECT_EQ(u->AI, "None");
        EXPECT_GE(u->x(), 460);
        EXPECT_LE(u->x(), 3980);
    }
}

TEST_F(ScenarioMaps, BattlefieldTerrainHasFixedRocksAndSeventyTrees) {
    build(10);
    const auto& trees = g.battle.treeObjects;
    ASSERT_EQ(trees.size(), 75);
    const std::tuple<std::string, float, float, float> rocks[] = {
        {"Rocks3.png", 2500, 2500, 90}, {"Rocks1.png", 2400, 3000, 35}, {"Rocks2.png", 2200, 3050, 25},
        {"Rocks4.png", 3500, 1500, 90}, {"Rocks5.png", 3650, 1600, 145}};
    for (int i = 0; i < 5; ++i) {
        const auto& [picture, x, y, r] = rocks[i];
        const auto& v = trees[i + 1].view;
        EXPECT_EQ(pictureOf(v), picture);
        EXPECT_EQ(v->x, x);
        EXPECT_EQ(v->y, y);
        EXPECT_EQ(v->rotation, r);
    }
    for (int id = 6; id <= 75; ++id) EXPECT_EQ(pictureOf(trees[id].view), "Trees.png");
    // The last line of ten scatters up to 80 in x about (3070 + 70 i, 2470 - 30 i).
    for (int i = 0; i < 10; ++i) {
        // 5 rocks and 60 trees come before this line, so it starts at 66. For i = 9 the centre is
        // 3070 + 630 = 3700 in x and 2470 - 270 = 2200 in y.
        const auto& v = trees[66 + i].view;
        EXPECT_LE(std::fabs(v->x - (3070 + 70 * i)), 80);
        EXPECT_LE(std::fabs(v->y - (2470 - 30 * i)), 30);
    }
}

// Eight slots shared by the four colours, and per colour the four x positions, the y of each row
// and the turn. Front means only the first four slots: in the tables below it is the row with the
// smaller y in every corner, whichever way the army faces.
struct TwoRowCase {
    int map;
    std::vector<std::pair<std::string, std::string>> slots;  // type, order
    std::map<std::string, std::tuple<std::vector<float>, float, float, float>> corners;  // x, front, back, turn
};

const TwoRowCase kTwoRowMaps[] = {
    {11,
     {{"Tank01", "Escort6"}, {"Tank01", "Random10"}, {"Tank02", "None"}, {"Tank03", "None"},
      {"Tank06", "Escort6"}, {"Tank06", "Random10"}, {"Tank04", "None"}, {"Tank13", "Escort6"}},
     {{"Red", {{300, 380, 460, 550}, 200, 400, 180}},
      {"Blue", {{2880, 2960, 3040, 3130}, 2900, 3100, 0}},
      {"Yellow", {{300, 380, 460, 550}, 2900, 3100, 0}},
      {"Green", {{2880, 2960, 3040, 3130}, 200, 400, 180}}}},
    {12,
     {{"Tank01", "Escort6"}, {"Tank01", "Random10"}, {"Tank04", "None"}, {"Tank03", "None"},
      {"Tank06", "Escort6"}, {"Tank10", "None"}, {"Tank09", "None"}, {"Tank13", "None"}},
     {{"Red", {{700, 780, 860, 950}, 400, 600, 180}},
      {"Blue", {{3380, 3460, 3540, 3630}, 3400, 3600, 0}},
      {"Yellow", {{700, 780, 860, 950}, 3500, 3700, 0}},
      {"Green", {{3380, 3460, 3540, 3630}, 400, 600, 180}}}},
};

// Standing orders go to every colour alike, humans too.
TEST_F(ScenarioMaps, TwoRowArmiesCarryTheirStandingOrders) {
    for (const auto& m : kTwoRowMaps) {
        SCOPED_TRACE("map " + std::to_string(m.map));
        build(m.map, "HCHC");
        ASSERT_EQ(g.battle.tankObjects.size(), 32);
        for (const char* colour : kColours) {
            // The slots are compared by index, so this relies on unitsOf returning a colour's
            // units in the order they were placed.
            const auto units = unitsOf(g, colour);
            ASSERT_EQ(units.size(), 8u);
            const auto& [xs, front, back, turn] = m.corners.at(colour);
            for (std::size_t i = 0; i < 8; ++i) {
                SCOPED_TRACE(std::string(colour) + " slot " + std::to_string(i));
                EXPECT_EQ(units[i]->type, m.slots[i].first);
                EXPECT_EQ(units[i]->AI, m.slots[i].second);
                // Slots 0 to 3 fill the front row and 4 to 7 reuse the same x positions in the
                // other: on map 11 Red's slot 5 stands at xs[1] = 380 and y 400.
                EXPECT_EQ(units[i]->x(), xs[i % 4]);
                EXPECT_EQ(units[i]->y(), i < 4 ? front : back);
                EXPECT_EQ(units[i]->rotation(), turn);
            }
        }
    }
}

// 13 rocks, five lines of 6 and one of 4 make 47 pieces.
TEST_F(ScenarioMaps, ValleyHasThirteenFixedRocksAndSixTreeLines) {
    build(11);
    const auto& t = g.battle.treeObjects;
    ASSERT_EQ(t.size(), 47);
    EXPECT_EQ(pictureOf(t[1].view), "Rocks1.png");
    EXPECT_EQ(t[1].view->x, 2000);
    EXPECT_EQ(t[1].view->y, 100);
    EXPECT_EQ(t[1].view->rotation, 90);
    EXPECT_EQ(t[3].view->rotation, 225);  // laid at -135
    EXPECT_EQ(pictureOf(t[13].view), "Rocks5.png");
    EXPECT_EQ(t[13].view->x, 1100);
    EXPECT_EQ(t[13].view->y, 400);
    for (int id = 1; id <= 13; ++id) EXPECT_EQ(pictureOf(t[id].view).rfind("Rocks", 0), 0u) << id;

    // Lines: picture, count, start, step; each tree within 30 of its place.
    const std::tuple<std::string, int, float, float, float, float> lines[] = {
        {"Trees2.png", 6, 400, 1000, 120, 20}, {"Trees.png", 6, 600, 1600, 30, 80},
        {"Trees2.png", 6, 800, 1600, 30, 80},  {"Trees2.png", 6, 2200, 3000, 50, 80},
        {"Trees.png", 6, 2000, 3200, 50, 80},  {"Trees.png", 4, 2800, 1300, -40, 80}};
    // Ids run on from line to line, so the table must keep the order in which the lines are laid:
    // the first takes 14 to 19, the second 20 to 25, the last 44 to 47.
    int id = 14;
    for (const auto& [picture, n, x0, y0, dx, dy] : lines)
        for (int k = 0; k < n; ++k, ++id) {
            const auto& v = t[id].view;
            EXPECT_EQ(pictureOf(v), picture) << id;
            EXPECT_LE(std::fabs(v->x - (x0 + dx * k)), 30) << id;
            EXPECT_LE(std::fabs(v->y - (y0 + dy * k)), 30) << id;
            EXPECT_GE(v->rotation, 0);
            EXPECT_LE(v->rotation, 180);
        }
}

TEST_F(ScenarioMaps, MountainPassRocksAndScenicOre) {
    build(12);
    const auto& b = g.battle;
    ASSERT_EQ(b.treeObjects.size(), 163);
    EXPECT_EQ(pictureOf(b.treeObjects[1].view), "Rocks3.png");
    EXPECT_EQ(b.treeObjects[1].view->x, 2500);
    EXPECT_EQ(b.treeObjects[2].view->y, 2700);
    EXPECT_EQ(b.treeObjects[2].view->rotation, 135);
    std::set<std::string> images;
    for (const auto& piece : b.treeObjects) {
        const std::string picture = pictureOf(piece.view);
        images.insert(picture);
        EXPECT_GE(piece.view->rotation, 0);
        EXPECT_LE(piece.view->rotation, 360);
    }
    // Equal sets ask two things: no picture other than these rocks is laid, and each of the five
    // turns up at least once.
    EXPECT_EQ(images, (std::set<std::string>{"Rocks1.png", "Rocks2.png", "Rocks3.png", "Rocks4.png", "Rocks5.png"}));

    // The top edge, after the 2 fixed rocks and the 20 of the ridges: x exact, y about 77.
    for (int k = 0; k < 31; ++k) {
        const auto& v = b.treeObjects[23 + k].view;
        EXPECT_EQ(v->x, 177 + 170 * k);
        EXPECT_LE(std::fabs(v->y - 77), 50);
    }
    // The right edge: x about 4143, y exact.
    for (int k = 0; k < 31; ++k) {
        // The index skips the 31 rocks of the top edge and 62 more pieces: 23 + 93 = 116, and the
        // run ends at 146.
        const auto& v = b.treeObjects[23 + 93 + k].view;
        EXPECT_LE(std::fabs(v->x - 4143), 50);
        EXPECT_EQ(v->y, 227 + 170 * k);
    }
    // The second inner ridge closes the list.
    for (int k = 0; k < 6; ++k) {
        const auto& v = b.treeObjects[158 + k].view;
        EXPECT_EQ(v->x, 2077 + 170 * k);
        EXPECT_LE(std::fabs(v->y - 3743), 50);
    }

    ASSERT_EQ(b.oreObjects.size(), 5);
    for (const auto& d : b.oreObjects) {
        EXPECT_GE(d.ore, 500);
        EXPECT_LE(d.ore, 3000);
        EXPECT_GE(d.view->x, 500);
        EXPECT_LE(d.view->x, 3770);
        EXPECT_GE(d.view->y, 500);
        EXPECT_LE(d.view->y, 3770);
    }
}

// A second play of a map draws new shifts and images but keeps its counts and fixed rocks.
TEST_F(ScenarioMaps, ReplaysDifferOnlyInWhatIsDrawn) {
    // Copies pictures and coordinates out, since the next build replaces the pieces themselves.
    auto snapshot = [&] {
        std::vector<std::tuple<std::string, float, float>> out;
        for (const auto& p : g.battle.treeObjects) out.emplace_back(pictureOf(p.view), p.view->x, p.view->y);
        return out;
    };
    // Both builds run in one game and nothing here sets the seed again, so the second draws other
    // numbers than the first and the lists come out different.
    build(12);
    const auto first = snapshot();
    build(12);
    const auto second = snapshot();
    ASSERT_EQ(first.size(), second.size());
    // The snapshot counts from 0, so these are terrain entries 1 and 2, the two fixed rocks.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    EXPECT_NE(first, second);
    // 32, not 64: the reset before the second build emptied the list and started the ids at 1
    // again.
    EXPECT_EQ(g.battle.tankObjects.size(), 32);
    EXPECT_EQ(g.battle.tankObjects[1]->id, 1);
}

}  // namespace
