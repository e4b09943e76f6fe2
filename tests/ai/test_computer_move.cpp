// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's movement step: which unit moves, where it is pushed, how it faces, what its
// standing order becomes, tower deployment, the waits before the next shots, and the end of
// the turn. Red is the computer; its own first action is taken away, so each step is called
// by the test.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "battle/rules/Movement.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "support/BattleFixture.h"

namespace ai_test {
namespace {

using tarvoss::Game;
using tarvoss::Unit;

// Steps the computer's turn by hand: openComputerRed lays out a battle with Red as the computer
// and cancels the timers of the opening, then moveStep runs one computerMove and cancels the
// firing step it queued. The tests then advance the clock to let the push or glide play out and
// check position, heading, order and moves. Tests of the wait or of a decided battle call
// computerMove directly, because moveStep would remove the timer they look at.
class ComputerMoveTest : public testing_support::BattleTest {
protected:
    void openComputerRed(const std::function<void(Game&)>& lay, int fog = 0) {
        openCustom("CHNN", lay, "----", fog);
        tarvoss::cancelTurnTimers(g());  // the turn's opening shots
    }
    // One movement step; the firing step it schedules is cancelled, its stuck check stays.
    void moveStep() {
        // A step may queue nothing, as in a decided battle, and then the last timer would be
        // someone else's. Comparing the count first makes sure that a timer added by this step is
        // the one cancelled.
        const int before = b().myTimers.size();
        tarvoss::computerMove(g());
        if (b().myTimers.size() > before) g().pf.clock.cancel(b().myTimers.back());
    }
    tv::Vec2 velocity(Unit& u) { return u.view->body()->linearVelocity(); }
    tarvoss::OreDeposit& ore(float x, float y, int amount = 1000) { return tarvoss::DefineOre(g(), x, y, amount); }
};

TEST_F(ComputerMoveTest, ProgressCountsEachStepAndTheStepAfterTheLastMoveEndsTheTurn) {
    openComputerRed([this](Game&) {
        for (int i = 0; i < 3; ++i) place("Tank02", "Red", 600 + 200 * i, 600);
        place("Tank02", "Blue", 3000, 3000);
    });
    // Three Tank02 with one move each; the steps below therefore show 1/3, 2/3 and 3/3 as 33%, 67%
    // and 100%.
    ASSERT_EQ(b().totalMoves, 3);
    for (const char* pct : {"33%", "67%", "100%"}) {
        moveStep();
        ASSERT_NE(screen().movePctTxt, nullptr);
        EXPECT_EQ(screen().movePctTxt->text(), pct);
        EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
    }
    // The third step used the last move but left the turn with Red. This fourth one finds nothing
    // to move and hands over to Blue.
    moveStep();
    EXPECT_TRUE(hg.hasConsoleLine("moveCounter = 0, WhoseTurn = Red"));
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    EXPECT_FALSE(screen().computer.running);
    EXPECT_EQ(shown("movePctTxt"), nullptr);
    EXPECT_NE(shown("turnSymbolButton"), nullptr);  // Blue's hand-over
    // The zoom used during the computer's turn must not stay in place for the human who follows.
    EXPECT_FLOAT_EQ(b().ScaleX, b().KeepScaleX);
}

struct OrderCase {
    float enemyX, enemyY;
    std::vector<int> order;  // ids in the order they move
};

// GoogleTest finds PrintTo by the type of its argument, so it has to stay in the same namespace as
// the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << "enemy at " << c.enemyX << ", " << c.enemyY; }

class MoveOrderTest : public ComputerMoveTest, public ::testing::WithParamInterface<OrderCase> {};

// With the enemy near, the steps take the first unit, then the last, then the one left: 1, 3, 2.
// With the enemy far the steps are quick, and the choice stays at the front of the list: 1, 2, 3.
TEST_P(MoveOrderTest, UnitsComeFromBothEndsOfTheListExceptAfterAQuickStep) {
    const OrderCase& c = GetParam();
    openComputerRed([&](Game&) {
        for (int i = 0; i < 3; ++i) place("Tank02", "Red", 1000 + 100 * i, 1000);
        place("Tank02", "Blue", c.enemyX, c.enemyY);
    });
    std::vector<int> moved;
    for (int step = 0; step < 3; ++step) {
        // Moves are recorded before a step and compared after it, since the step doesn't report
        // which unit it chose. Here a unit has one move, so it can appear once in the list.
        std::vector<int> before;
        for (int id = 1; id <= 3; ++id) before.push_back(unit(id).moves);
        moveStep();
        for (int id = 1; id <= 3; ++id)
            if (unit(id).moves != before[static_cast<std::size_t>(id - 1)]) moved.push_back(id);
    }
    EXPECT_EQ(moved, c.order);
}

INSTANTIATE_TEST_SUITE_P(EnemyNearOrFar, MoveOrderTest,
                         ::testing::Values(OrderCase{1500, 1300, {1, 3, 2}}, OrderCase{3300, 3300, {1, 2, 3}}));

TEST_F(ComputerMoveTest, TruckOnItsDepositStaysFacingItAndWandersLaterForNotMoving) {
    openComputerRed([this](Game&) {
        ore(1000, 1000);
        place("Tank20", "Red", 1030, 1020);
        place("Tank02", "Blue", 3000, 3000);
    });
    Unit& truck = unit(1);
    moveStep();
    EXPECT_TRUE(hg.hasConsoleLine(" MOVE: if harvester, go to closest ore"));
    EXPECT_TRUE(hg.hasConsoleLine("targ_id = 1"));
    EXPECT_FLOAT_EQ(truck.rotation(), static_cast<float>(tarvoss::FindAngle(1030, 1020, 1000, 1000)));
    // Long enough for the stuck check, which moveStep leaves pending. It finds the truck where it
    // was and gives it the order Random3, although standing on the ore was intended.
    hg.advance(1100);
    EXPECT_FLOAT_EQ(truck.x(), 1030);
    EXPECT_FLOAT_EQ(truck.y(), 1020);
    EXPECT_EQ(truck.AI, "Random3");
    EXPECT_TRUE(hg.hasConsoleLine("Random assigned"));
}

struct TruckCase {
    bool friendNear;
    // The expected outcome is stored beside the condition; both rows below pair it with the
    // opposite of friendNear.
    bool headsHome;
};

void PrintTo(const TruckCase& c, std::ostream* os) { *os << (c.friendNear ? "a friend near" : "no friend near"); }

class TruckThreatTest : public ComputerMoveTest, public ::testing::WithParamInterface<TruckCase> {};

// Base to the upper left, ore to the upper right, an enemy close by.
TEST_P(TruckThreatTest, AThreatenedTruckWithNoFriendAboutRunsHome) {
    const TruckCase& c = GetParam();
    openComputerRed([&](Game&) {
        place("Base", "Red", 600, 600);
        place("Tank20", "Red", 2000, 2000);
        ore(3000, 1000);
        place("Tank01", "Blue", 2300, 2200);
        // Placed last, so the truck keeps id 2 whether or not the friend is there.
        if (c.friendNear) place("Tank02", "Red", 2100, 1700);
    });
    Unit& truck = unit(2);
    moveStep();
    hg.advance(500);
    if (c.headsHome) {
        // The base at (600, 600) and the ore at (3000, 1000) both lie above the truck, so y falls
        // in either case. The x direction and the heading tell the two goals apart.
        EXPECT_LT(truck.x(), 2000);
        EXPECT_LT(truck.y(), 2000);
        EXPECT_FLOAT_EQ(truck.rotation(), static_cast<float>(tarvoss::FindAngle(2000, 2000, 600, 600)));
    } else {
        EXPECT_GT(truck.x(), 2000);
        EXPECT_LT(truck.y(), 2000);
        EXPECT_FLOAT_EQ(truck.rotation(), static_cast<float>(tarvoss::FindAngle(2000, 2000, 3000, 1000)));
    }
}

INSTANTIATE_TEST_SUITE_P(FriendNearOrNot, TruckThreatTest, ::testing::Values(TruckCase{false, true}, TruckCase{true, false}));

struct RetreatCase {
    const char* type;
    int shots;
    bool movesRight;  // the goal lies 500 to the right
    float heading;
};

void PrintTo(const RetreatCase& c, std::ostream* os) { *os << c.type << " with " << c.shots << " shots"; }

class RetreatTest : public ComputerMoveTest, public ::testing::WithParamInterface<RetreatCase> {};

// Movement and heading are checked apart because they can differ: without shots the Tank02 moves
// left and faces 270, while the gunner also faces 270 but still glides right toward the goal.
TEST_P(RetreatTest, AUnitOutOfShotsRunsFromItsGoalAndFacesAwayButTheAirGunnerStillGlidesToIt) {
    const RetreatCase& c = GetParam();
    openComputerRed([&](Game&) {
        Unit& u = place(c.type, "Red", 1000, 1000);
        // With this order the Blue truck placed below is the goal, 500 straight to the right.
        u.AI = "TargetOre";
        u.shots = c.shots;
        place("Tank20", "Blue", 1500, 1000);
    });
    moveStep();
    EXPECT_FLOAT_EQ(unit(1).rotation(), c.heading);
    hg.advance(1100);
    if (c.movesRight) {
        EXPECT_GT(unit(1).x(), 1010);
    } else {
        EXPECT_LT(unit(1).x(), 990);
    }
    // The goal is level with the unit and to its right, so it takes no jitter and a ground unit
    // stays within 1 of its line.
    EXPECT_NEAR(unit(1).y(), 1000, c.type == std::string("Tank17") ? 200 : 1);  // the glide's own spread
}

INSTANTIATE_TEST_SUITE_P(Types, RetreatTest,
                         ::testing::Values(RetreatCase{"Tank02", 1, true, 90}, RetreatCase{"Tank02", 0, false, 270},
                                           RetreatCase{"Tank17", 3, true, 90}, RetreatCase{"Tank17", 0, true, 270}));

TEST_F(ComputerMoveTest, AirGunnerGlidesToItsGoalWithinTwoHundredOfIt) {
    openComputerRed([this](Game&) {
        Unit& u = place("Tank17", "Red", 1000, 1000);
        u.AI = "TargetOre";
        place("Tank20", "Blue", 1400, 700);  // goal offset (-400, 300): jittered, then glided to
    });
    moveStep();
    hg.advance(1100);
    // The two spreads add up on each axis, so the landing x may be anything from 1100 to 1700.
    EXPECT_NEAR(unit(1).x(), 1400, 300);  // jitter 100 plus the glide's own 200
    EXPECT_NEAR(unit(1).y(), 700, 300);
    EXPECT_EQ(unit(1).moves, 0);
}

// The count falls before the unit is allowed to leave: Stationary2 becomes Stationary1 and the
// unit stays put, then the next step makes it None and the unit moves in that same step.
TEST_F(ComputerMoveTest, StationaryHoldsOnceThenWandersWithNoEnemyNear) {
    openComputerRed([this](Game&) {
        place("Tank01", "Red", 1000, 1000).AI = "Stationary2";  // two moves a turn
        place("Tank02", "Blue", 3000, 3000);
    });
    Unit& u = unit(1);
    moveStep();
    EXPECT_TRUE(hg.hasConsoleLine("MOVE: move StationaryXX tanks"));
    EXPECT_EQ(u.AI, "Stationary1");
    hg.advance(300);
    EXPECT_FLOAT_EQ(u.x(), 1000);
    EXPECT_FLOAT_EQ(u.y(), 1000);

    moveStep();
    EXPECT_EQ(u.AI, "None");
    hg.advance(300);
    // Either axis will do, since the random goal could lie along just one of them.
    EXPECT_TRUE(u.x() != 1000 || u.y() != 1000);  // the fallback's random goal
}

TEST_F(ComputerMoveTest, StationaryWakesAtOnceForAnEnemySeenWithinAThousand) {
    openComputerRed([this](Game&) {
        place("Tank01", "Red", 1000, 1000).AI = "Stationary20";
        place("Tank02", "Blue", 1800, 1000);
    });
    moveStep();
    // The order is dropped at once and not counted down to Stationary19, because the enemy is 800
    // away.
    EXPECT_EQ(unit(1).AI, "None");
    hg.advance(500);
    EXPECT_GT(unit(1).x(), 1000);
}

// Covers the three kinds of counted order. Reaching 0 turns the order into None, and Random12 to
// Random11 shows that the number is read as a whole and not by its last digit.
TEST_F(ComputerMoveTest, CountedOrdersFallByOnePerMove) {
    struct Case {
        const char* before;
        const char* after;
        const char* debugLine;
    } cases[] = {
        {"Random3", "Random2", "MOVE: move RandomXX tanks"},
        {"Random1", "None", "MOVE: move RandomXX tanks"},
        {"Random12", "Random11", "MOVE: move RandomXX tanks"},
        {"Escort2", "Escort1", "MOVE: move EscortXX tanks"},
        {"Escort1", "None", "MOVE: move EscortXX tanks"},
        {"Stationary3", "Stationary2", "MOVE: move StationaryXX tanks"},
        {"Stationary1", "None", "MOVE: move StationaryXX tanks"},
    };
    openComputerRed([this](Game&) {
        place("Tank02", "Red", 1000, 1000);
        place("Tank02", "Red", 1200, 1000).moves = 0;  // a friend to escort
        place("Tank02", "Blue", 3000, 3000);
    });
    Unit& u = unit(1);
    for (const Case& c : cases) {
        u.AI = c.before;
        // The same unit serves every case, so its move has to be given back after the step before
        // used it.
        u.moves = 1;
        // Empties what was printed so far. Several cases expect the same line, and one left from
        // an earlier case would otherwise satisfy this one.
        g().pf.console.takeSinceLast();
        moveStep();
        EXPECT_EQ(u.AI, c.after) << c.before;
        const auto lines = g().pf.console.takeSinceLast();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.debugLine), lines.end()) << c.before;
    }
}

// The jitter is added only when the goal lies up or to the left (an offset above 0), and costs
// two draws; a goal to the lower right takes none.
TEST_F(ComputerMoveTest, OnlyAGoalWithAnAxisAboveZeroIsJittered) {
    struct Case {
        float truckX, truckY;  // the unit stands at (1000, 1000)
        int draws;
    } cases[] = {{1300, 1200, 0}, {700, 1200, 2}, {1300, 800, 2}};
    // The offset is the unit's position minus the goal. For (700, 1200) that is (300, -200): one
    // axis is above 0, which is enough for both draws. For (1300, 1200) it is (-300, -200), so
    // none are taken.
    for (const Case& c : cases) {
        openComputerRed([&](Game&) {
            place("Tank02", "Red", 1000, 1000).AI = "TargetOre";
            place("Tank20", "Blue", c.truckX, c.truckY);
        });
        // A copy of the generator is advanced by the expected number of draws. Equal states
        // afterwards prove that the step drew exactly that often, which comparing positions
        // couldn't show.
        tv::Random expected = g().pf.random;
        for (int i = 0; i < c.draws; ++i) expected.range(-100, 100);
        moveStep();
        EXPECT_EQ(g().pf.random.state(), expected.state()) << c.truckX << ", " << c.truckY;
        if (c.draws == 0) {
            g().pf.stepFrame();
            const tv::Vec2 v = velocity(unit(1));
            EXPECT_NEAR(v.y / v.x, 200.0 / 300.0, 1e-4);  // straight at the truck
        }
    }
}

struct DeployCase {
    float enemyDx, enemyDy;
    int fog;
    bool deploys;
};

void PrintTo(const DeployCase& c, std::ostream* os) {
    *os << "enemy at " << c.enemyDx << ", " << c.enemyDy << (c.fog == 1 ? " under fog" : "");
}

class DeploymentTest : public ComputerMoveTest, public ::testing::WithParamInterface<DeployCase> {};

// The distance is judged on each axis and must be under 1000: (900, 900) is about 1273 away in a
// straight line and still deploys, while (0, 1000) does not. A deployed tower is a new record at
// the end of the list, and the old record stays as a spent one.
TEST_P(DeploymentTest, AMobileTowerNearTheEnemySetsUpWhereItStands) {
    const DeployCase& c = GetParam();
    openComputerRed(
        [&](Game&) {
            // Six lives out of ten show that the tower takes over the damage, while livesinitial
            // keeps the full 10.
            place("Tank11", "Red", 1000, 1000).lives = 6;
            // Under fog a ghost 900 away is out of the tower's sight.
            place(c.fog == 1 ? "Tank05" : "Tank02", "Blue", 1000 + c.enemyDx, 1000 + c.enemyDy);
        },
        c.fog);
    moveStep();
    if (c.fog == 1) {
        EXPECT_EQ(unit(2).alpha(), 0);  // deployed on an enemy it cannot see
    }
    if (!c.deploys) {
        EXPECT_EQ(b().tankObjects.size(), 2);
        EXPECT_EQ(unit(1).type, "Tank11_ini");
        // The move is used up even when the tower doesn't deploy.
        EXPECT_EQ(unit(1).moves, 0);
        return;
    }
    // The three records are the spent mobile unit, the enemy and the new tower.
    ASSERT_EQ(b().tankObjects.size(), 3);
    const Unit& spent = unit(1);
    EXPECT_EQ(spent.type, "Tank11_done");
    EXPECT_EQ(spent.lives, 0);
    // The spent record is taken off the field but not erased, so the enemy keeps id 2 and the
    // tower gets id 3.
    EXPECT_FLOAT_EQ(spent.x(), -1000);
    const Unit& tower = unit(3);
    EXPECT_EQ(tower.type, "Tank11");
    EXPECT_EQ(tower.colour, tarvoss::Colour::Red);
    EXPECT_FLOAT_EQ(tower.x(), 1000);
    EXPECT_FLOAT_EQ(tower.y(), 1000);
    EXPECT_EQ(tower.lives, 6);
    EXPECT_EQ(tower.livesinitial, 10);
    EXPECT_EQ(tower.moves, 0);
    EXPECT_EQ(tower.reset, 0);
    EXPECT_EQ(tower.shots, 0);
    EXPECT_EQ(tower.shotsreset, 3);
    // A static body is not moved by collisions, so the tower stays where it set up.
    EXPECT_EQ(tower.view->body()->kindOf(), tv::BodyKind::Static);
    for (int id = 1; id <= b().tankObjects.size(); ++id) EXPECT_EQ(unit(id).id, id);
    // The next free id, one past the tower's 3.
    EXPECT_EQ(b().tankId, 4);
}

INSTANTIATE_TEST_SUITE_P(EnemyDistance, DeploymentTest,
                         ::testing::Values(DeployCase{900, 900, 0, true}, DeployCase{900, 900, 1, true},
                                           DeployCase{-950, 300, 0, true}, DeployCase{1100, 0, 0, false},
                                           DeployCase{0, 1000, 0, false}));

struct WaitCase {
    const char* type;
    float enemyX;  // the unit stands at x 1000
    double waitMs;
    int moveLogicAfter;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.type << " with the enemy at x " << c.enemyX; }

class NextShotsWaitTest : public ComputerMoveTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(NextShotsWaitTest, TheFiringStepFollowsAfterTheWaitForTheUnit) {
    const WaitCase& c = GetParam();
    openComputerRed([&](Game&) {
        place(c.type, "Red", 1000, 1000).AI = "TargetOre";
        place("Tank20", "Blue", c.enemyX, 1000);
    });
    // Called directly and not through moveStep, which would cancel the very timer being measured.
    tarvoss::computerMove(g());
    // The value 0 belongs to the quick step of 100 ms, the case in which the next unit is again
    // taken from the front of the list.
    EXPECT_EQ(b().moveLogic, c.moveLogicAfter);
    const tv::TimerId next = b().myTimers.back();
    // The step must still be pending 20 ms before its time and gone 20 ms after it: for 600 ms
    // that is pending at 580 and run by 620.
    hg.advance(c.waitMs - 20);
    EXPECT_TRUE(g().pf.clock.isPending(next));
    hg.advance(40);
    EXPECT_FALSE(g().pf.clock.isPending(next));
    tarvoss::cancelTurnTimers(g());
}

INSTANTIATE_TEST_SUITE_P(Units, NextShotsWaitTest,
                         ::testing::Values(WaitCase{"Tank02", 2500, 100, 0},    // quiet gunner, no move left
                                           WaitCase{"Tank01", 2500, 600, 1},    // quiet gunner, a move left
                                           WaitCase{"Tank02", 1900, 1800, 1},   // an enemy within 1000
                                           WaitCase{"Tank18", 2500, 1800, 1},   // not a gunner
                                           WaitCase{"Tank10", 2500, 1800, 1}));

TEST_F(ComputerMoveTest, ADecidedBattleStopsTheLoopAndLeavesItToTheVictoryCheck) {
    openComputerRed([this](Game&) {
        place("Tank02", "Red", 1000, 1000);
        place("Tank02", "Blue", 1500, 1000).lives = 0;
    });
    // The counts must be brought up to date after Blue's last unit is destroyed, or the step would
    // still see two sides alive.
    tarvoss::countLiveUnits(g());
    tarvoss::computerMove(g());
    EXPECT_EQ(b().movePct, 0);
    EXPECT_EQ(b().myTimers.size(), 0);
    // The unit kept its move, so the step stopped before choosing anyone. Together with the empty
    // timer list this shows that the loop doesn't go on by itself.
    EXPECT_EQ(unit(1).moves, 1);
    // The end of the battle is declared one frame later, by the victory check and not by the
    // movement step.
    frames(1);
    EXPECT_TRUE(screen().battleOver);
    EXPECT_NE(shown("winSymbol"), nullptr);
}

}  // namespace
}  // namespace ai_test
