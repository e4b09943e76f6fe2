// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "model/ModelFixture.h"

namespace model_test {
namespace {

using namespace tarvoss;

// Places ore, rocks, trees and water in a battle and checks the lists, ids and sprites that
// result. Each test calls startBattle before placing anything, places through g(), then reads the
// lists through b(). Single pieces go exactly where they are asked for, while the random
// placements must keep distances, which `within` measures as a square: both axes have to be nearer
// than d, so a gap of d on one axis alone is enough to be clear.
bool within(const tv::DisplayObject& a, const tv::DisplayObject& b, float d) {
    return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d;
}

TEST_F(ModelTest, FullnessRuleShowsHowMuchOreIsLeft) {
    startBattle();
    struct Case {
        int ore;
        const char* set;  // nullptr: off the map
    };
    // The pairs 3001/3000 and 2001/2000 pin the edges: a threshold amount itself belongs to the
    // lower set, and one unit more lifts it to the next.
    const Case cases[] = {{5000, "set1"}, {3001, "set1"}, {3000, "set2"}, {2001, "set2"},
                          {2000, "set3"}, {1000, "set4"}, {1, "set4"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ore);
        // All eight deposits share one point: placing ore directly keeps no clearance, unlike the
        // random scatter.
        OreDeposit& d = DefineOre(g(), 1500, 1600, c.ore);
        EXPECT_EQ(d.ore, c.ore);
        EXPECT_FALSE(d.view->isPlaying());
        EXPECT_GE(d.view->rotation, 0);
        EXPECT_LE(d.view->rotation, 45);
        EXPECT_EQ(d.view->body(), nullptr);
        EXPECT_EQ(d.view->sheet.file, "spriteOre.png");
        if (c.set) {
            EXPECT_EQ(d.view->sequence(), c.set);
            EXPECT_EQ(d.view->x, 1500);
        } else {
            EXPECT_EQ(d.view->x, -1000);
        }
    }
    // The deposit with no ore is moved off the map but stays in the list, so eight cases leave
    // eight entries and the next id is 9.
    EXPECT_EQ(b().oreObjects.size(), 8);
    EXPECT_EQ(b().oreId, 9);
}

TEST_F(ModelTest, HarvestingChangesTheFrameSet) {
    startBattle();
    OreDeposit& rich = DefineOre(g(), 1000, 1000, 3100);
    ASSERT_EQ(rich.view->sequence(), "set1");
    // 3100 - 100 lands exactly on 3000, the first amount that shows set2. The view is checked only
    // after applyFullness, which carries the new amount over to it.
    rich.ore -= 100;
    applyFullness(rich);
    EXPECT_EQ(rich.view->sequence(), "set2");
    EXPECT_EQ(rich.view->sheetFrame(), 2);

    OreDeposit& last = DefineOre(g(), 2000, 1000, 100);
    last.ore -= 100;
    applyFullness(last);
    EXPECT_EQ(last.view->x, -1000);
}

TEST_F(ModelTest, TerrainPiecesTakeTheirListPositions) {
    startBattle();
    TerrainPiece& rock = placeTree(g(), "Rocks3.png", 400, 500, 30);
    EXPECT_EQ(rock.id, 1);
    EXPECT_EQ(rock.type, "Tree");
    placeTree(g(), "Trees.png", 600, 500, 0);
    TerrainPiece& water = placeWater(g(), 900, 900, 120);
    // Water counts its own ids: this is number 1 although two trees were placed before it.
    EXPECT_EQ(water.id, 1);
    EXPECT_EQ(water.type, "Water");
    EXPECT_FLOAT_EQ(water.view->alpha, 0.7f);
    EXPECT_EQ(water.view->rotation, 120);
    EXPECT_EQ(water.view->body()->kindOf(), tv::BodyKind::Static);
    // The list is indexed from 1, so the index equals the piece's id.
    EXPECT_EQ(b().treeObjects[2].id, 2);
    EXPECT_EQ(b().treeObjects[2].view->alpha, 1);
    EXPECT_EQ(b().treeObjects[2].view->parent(), b().GameObjects.get());
    // The counters hold the next free id, one more than the pieces placed.
    EXPECT_EQ(b().treeId, 3);
    EXPECT_EQ(b().waterId, 2);
}

// Three colours out of four "None", or two: 3 deposits fewer for each.
TEST_F(ModelTest, OreCountShrinksForEveryColourNotPlaying) {
    struct Case {
        const char* players;
        int count;
        int expected;
    };
    // HNCN has two N: 16 - 2 * 3 = 10. HHHH has none and keeps 12. HNNN has three: 9 - 9 = 0.
    for (const Case& c : {Case{"HNCN", 16, 10}, Case{"HHHH", 12, 12}, Case{"HNNN", 9, 0}}) {
        SCOPED_TRACE(c.players);
        startBattle(c.players, 8540);  // room enough that only the count limits
        randomOrePlacement(g(), c.count);
        EXPECT_EQ(b().oreObjects.size(), c.expected);
    }
}

// With nothing placed, the attempts still draw their candidates: a seed gives the same battle
// whatever the count.
TEST_F(ModelTest, CountOfZeroOrLessPlacesNothingButMakesEveryAttempt) {
    startBattle("HHHH", 3416);
    struct Case {
        void (*scatter)(tarvoss::BattleContext&, int);
        int count;
        int attempts;
        int margin;
    };
    for (const Case& c : {Case{randomOrePlacement, 0, 500, 100}, Case{randomRockPlacement, -3, 999, 150},
                          Case{randomTreePlacement, 0, 999, 150}}) {
        // A copy taken before the scatter, so both generators start from the same state and the
        // replay doesn't disturb the battle's own.
        tv::Random replay = g().pf.random;
        c.scatter(g(), c.count);
        // An attempt that places nothing draws just two numbers, both from the margin to 3416 less
        // the margin. For ore that makes 500 * 2 = 1000 draws from 100 to 3316; one draw more or
        // fewer would leave the states different.
        for (int i = 0; i < c.attempts; ++i) {
            replay.range(c.margin, 3416 - c.margin);
            replay.range(c.margin, 3416 - c.margin);
        }
        EXPECT_EQ(replay.state(), g().pf.random.state()) << c.attempts;
    }
    EXPECT_TRUE(b().oreObjects.empty());
    EXPECT_TRUE(b().treeObjects.empty());
}

// A crowded small world, so that many candidates are turned down: every piece placed keeps
// its distances from everything that stood before it.
TEST_F(ModelTest, ScatteredPiecesKeepTheirClearances) {
    startBattle("HHHH", 2562);
    placeUnit(g(), "Base", "Red", 600, 600);
    placeUnit(g(), "Tank01", "Blue", 1900, 1900);
    placeWater(g(), 1300, 700, 0);
    placeWater(g(), 700, 1800, 0);
    placeTree(g(), "Trees.png", 1300, 1300, 0);
    const auto& units = b().tankObjects;
    const auto& water = b().waterObjects;
    const auto& trees = b().treeObjects;
    const auto& ore = b().oreObjects;

    randomOrePlacement(g(), 40);
    // Without a few deposits the loops below would pass while checking almost nothing.
    ASSERT_GT(ore.size(), 3);
    for (int k = 1; k <= ore.size(); ++k) {
        const auto& d = *ore[k].view;
        for (const auto& u : units) EXPECT_FALSE(within(d, *u->view, 300)) << "ore " << k;
        for (const auto& w : water) EXPECT_FALSE(within(d, *w.view, 150)) << "ore " << k;
        for (const auto& t : trees) EXPECT_FALSE(within(d, *t.view, 150)) << "ore " << k;
        // Only earlier deposits are compared, since a clearance is judged against what already
        // stood. A deposit of 3000 or less claims no distance from later ones, so a rich one may
        // land close to it.
        for (int j = 1; j < k; ++j)
            if (ore[j].ore > 3000) {
                EXPECT_FALSE(within(d, *ore[j].view, 1000)) << "ore " << k << " near " << j;
            }
        EXPECT_GE(d.x, 100);
        EXPECT_LE(d.x, 2462);
    }

    const int standing = trees.size();
    randomRockPlacement(g(), 60);
    // Rocks and trees share one list, so this count marks where the rocks end and decides which
    // rules a piece is held to below.
    const int rocksEnd = trees.size();
    randomTreePlacement(g(), 300);
    ASSERT_GT(rocksEnd - standing, 3);
    ASSERT_GT(trees.size() - rocksEnd, 3);
    for (int k = standing + 1; k <= trees.size(); ++k) {
        const auto& p = *trees[k].view;
        const bool rock = k <= rocksEnd;
        EXPECT_EQ(trees[k].id, k);
        EXPECT_EQ(trees[k].type, "Tree");
        const std::string file = static_cast<const tv::Image&>(p).file;
        if (rock) {
            // "Rocks", one character and ".png" make 10, as in Rocks3.png.
            EXPECT_TRUE(file.starts_with("Rocks") && file.size() == 10) << file;
        } else {
            EXPECT_TRUE(file == "Trees.png" || file == "Trees2.png") << file;
        }
        EXPECT_GE(p.rotation, 0);
        EXPECT_LE(p.rotation, 180);
        EXPECT_GE(p.y, 150);
        EXPECT_LE(p.y, 2412);
        for (const auto& u : units) EXPECT_FALSE(within(p, *u->view, 400)) << k;
        for (const auto& w : water) EXPECT_FALSE(within(p, *w.view, 150)) << k;
        for (const auto& d : ore) EXPECT_FALSE(within(p, *d.view, 200)) << k;
        // A rock keeps 50 from every earlier piece in the list, a tree only 30, whether that piece
        // is a rock or a tree.
        for (int j = 1; j < k; ++j) EXPECT_FALSE(within(p, *trees[j].view, rock ? 50 : 30)) << k << " near " << j;
    }
}

}  // namespace
}  // namespace model_test
