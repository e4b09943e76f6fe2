// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran's way-finding: round a lake, no way into a closed ring of walls (only up to it),
// and the way that opens once a wall of the ring has fallen and the grid is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actions/BattleFixture.h"
#include "ai/veteran/NavGrid.h"
#include "ai/veteran/VeteranMemory.h"

using tarvoss::Blocker;
using tarvoss::NavGrid;

namespace {

float pathLength(tv::Vec2 from, const std::vector<tv::Vec2>& path) {
    float len = 0;
    for (tv::Vec2 p : path) {
        len += std::hypot(p.x - from.x, p.y - from.y);
        from = p;
    }
    return len;
}

// Every leg of the way runs over open cells only.
void expectDrivable(const NavGrid& grid, tv::Vec2 from, const std::vector<tv::Vec2>& path) {
    for (tv::Vec2 p : path) {
        EXPECT_TRUE(grid.clearLine(from, p)) << "leg to " << p.x << "," << p.y;
        from = p;
    }
}

}  // namespace

TEST(NavGrid, FindsTheWayRoundALake) {
    // A lake 800 wide and 600 high between start and goal.
    const NavGrid grid(2000, 2000, {{{1000, 1000}, 400, 300, 0}});
    const tv::Vec2 from{300, 1000}, to{1700, 1000};
    ASSERT_FALSE(grid.clearLine(from, to));
    const auto path = grid.findPath(from, to);
    ASSERT_FALSE(path.empty());
    EXPECT_FLOAT_EQ(path.back().x, to.x);
    EXPECT_FLOAT_EQ(path.back().y, to.y);
    expectDrivable(grid, from, path);
    // Round the short side: longer than straight, far shorter than a wide detour.
    const float len = pathLength(from, path);
    EXPECT_GT(len, 1400 + 50);
    EXPECT_LT(len, 1400 + 600);
}

TEST(NavGrid, TurnedBlockersBlockWhereTheyLie) {
    // A long thin rock turned 90 degrees stands upright across the way.
    const NavGrid grid(1200, 1200, {{{600, 600}, 300, 20, 90}});
    EXPECT_FALSE(grid.openAt({600, 400}));
    EXPECT_TRUE(grid.openAt({400, 600}));
}

TEST(NavGrid, TheMiddleOfALargeBlockIsDrivenUpToNotIntoOrGivenUp) {
    // A block 800 across: its middle is far from any open cell.
    const NavGrid grid(2000, 2000, {{{1000, 1000}, 400, 400, 0}});
    const tv::Vec2 from{200, 1000}, middle{1000, 1000};
    EXPECT_TRUE(grid.findPath(from, middle).empty());
    const auto way = grid.wayToward(from, middle);
    ASSERT_TRUE(way && !way->points.empty());
    EXPECT_FALSE(way->reachesGoal);
    expectDrivable(grid, from, way->points);
    // It ends by the middle of the side that faces the unit, just clear of the block.
    const tv::Vec2 end = way->points.back();
    EXPECT_LT(end.x, middle.x);
    EXPECT_LT(std::fabs(end.y - middle.y), NavGrid::kCell);
    EXPECT_GT(middle.x - end.x, 400 + NavGrid::kClearance);
    EXPECT_LT(middle.x - end.x, 400 + NavGrid::kClearance + 2 * NavGrid::kCell);
    const auto there = grid.wayToward(end, middle);
    ASSERT_TRUE(there);
    EXPECT_TRUE(there->points.empty()) << "already as near as it gets";
}

// Where the grid cannot tell (not built, or the unit stands deep in what blocks) there is no
// answer, so the unit tries straight; that is not the same as standing as near as it gets.
TEST(NavGrid, WayTowardTellsNoKnowledgeFromNoNeedAndSaysWhetherItReachesTheGoal) {
    const NavGrid block(2000, 2000, {{{1000, 1000}, 400, 400, 0}});
    EXPECT_FALSE(NavGrid().wayToward({200, 200}, {1800, 1800}));
    EXPECT_FALSE(block.wayToward({1000, 1000}, {200, 200}));
    const auto round = block.wayToward({200, 1000}, {1800, 1000});
    ASSERT_TRUE(round && !round->points.empty());
    EXPECT_TRUE(round->reachesGoal);
    // A goal just inside the block, within a few cells of its edge, is driven at itself.
    const auto edge = block.wayToward({200, 1000}, {620, 1000});
    ASSERT_TRUE(edge && !edge->points.empty());
    EXPECT_TRUE(edge->reachesGoal);
    EXPECT_FLOAT_EQ(edge->points.back().x, 620);
}

class NavWalls : public actions_test::BattleFixture {
protected:
    // A square ring of walls around (1700, 1700), each wall piece of the ring a record.
    std::vector<tarvoss::Unit*> ring() {
        std::vector<tarvoss::Unit*> walls;
        for (float d = -300; d <= 300; d += 50) {
            walls.push_back(&place("Wall", "Blue", 1700 + d, 1400));
            walls.push_back(&place("Wall", "Blue", 1700 + d, 2000));
            walls.push_back(&place("Wall", "Blue", 1400, 1700 + d));
            walls.push_back(&place("Wall", "Blue", 2000, 1700 + d));
        }
        return walls;
    }
};

TEST_F(NavWalls, NoWayIntoAClosedRingAndAWayOnceAWallFalls) {
    auto walls = ring();
    const tv::Vec2 from{400, 1700}, inside{1700, 1700};
    EXPECT_TRUE(tarvoss::currentGrid(g).findPath(from, inside).empty());
    // Asked only to get near, the way ends just outside the ring, not in it or far off.
    const auto near = tarvoss::currentGrid(g).wayToward(from, inside);
    ASSERT_TRUE(near && !near->points.empty());
    EXPECT_FALSE(near->reachesGoal);
    expectDrivable(tarvoss::currentGrid(g), from, near->points);
    const tv::Vec2 end = near->points.back();
    const float offCentre = std::max(std::fabs(end.x - inside.x), std::fabs(end.y - inside.y));
    EXPECT_GT(offCentre, 300);
    EXPECT_LT(offCentre, 300 + 150);
    const auto there = tarvoss::currentGrid(g).wayToward(end, inside);
    ASSERT_TRUE(there);
    EXPECT_TRUE(there->points.empty()) << "already as near as it gets";

    // The wall piece in the middle of the west side and its neighbours fall and are cleared.
    for (tarvoss::Unit* w : walls)
        if (w->x() == 1400 && std::fabs(w->y() - 1700) <= 50) {
            w->lives = 0;
            w->x() = -1000;
        }
    const auto path = tarvoss::currentGrid(g).findPath(from, inside);
    ASSERT_FALSE(path.empty());
    expectDrivable(tarvoss::currentGrid(g), from, path);
}
