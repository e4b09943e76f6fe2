// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "actions/BattleFixture.h"
#include "battle/rules/Movement.h"
#include "battle/input/UnitGestures.h"
#include "driver/StateDump.h"

using actions_test::BattleFixture;
using tarvoss::FindAngle;
using tarvoss::tankMove;
using tarvoss::tankMove2;
using tarvoss::Unit;

namespace {

// Checks how a drag becomes a heading and a movement: first FindAngle alone, then tankMove for
// ground units, which are pushed and slide as physics bodies, and tankMove2 for the air gunner,
// which has no body and glides. The tests send a whole drag or single touch phases, advance the
// clock until the motion has run, and compare positions, headings and moves left. Zoom and armed
// mode live in the shared battle state, so a test that changes them affects its later drags too.
float distance(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

// Screen y grows downward, so the point (0, -10) lies toward the top and gives 0, while (0, 10)
// gives 180.
TEST(FindAngle, ZeroTowardTheTopGrowingClockwise) {
    struct Case {
        double x2, y2, degrees;
    };
    const Case cases[] = {{0, -10, 0}, {10, -10, 45}, {10, 0, 90}, {10, 10, 135},
                          {0, 10, 180}, {-10, 10, 225}, {-10, 0, 270}, {-10, -10, 315}};
    for (const Case& c : cases) EXPECT_NEAR(FindAngle(0, 0, c.x2, c.y2), c.degrees, 1e-9) << c.x2 << "," << c.y2;
    // Two equal points have no direction, so just the range is pinned: at least 0 and below 360.
    const double same = FindAngle(5, 5, 5, 5);
    EXPECT_TRUE(same >= 0 && same < 360);
}

using Movement = BattleFixture;

// The limit applies to each axis and not to the length of the drag: (39, 39) is about 55 long and
// is cancelled, while (40, 0) is shorter and moves. One axis reaching 40 is enough, as (-39, 40)
// shows.
TEST_F(Movement, ReleaseWithin39IsCancelledAndFrom40Moves) {
    struct Case {
        float dx, dy;
        bool moves;
    };
    const Case cases[] = {{39, 39, false}, {-39, 20, false}, {40, 0, true}, {0, -40, true}, {-39, 40, true}};
    // Every case gets a fresh unit 300 below the one before, which keeps the earlier units out of
    // its way.
    float y = 400;
    for (const Case& c : cases) {
        Unit& u = place("Tank01", "Red", 1000, y);
        y += 300;
        const float x0 = u.x(), y0 = u.y();
        const int cancelsBefore = timesPrinted("move cancelled");
        const int timersBefore = g.battle.myTimersN;
        // A cancelled drag still counts as handled, so the result is true in both outcomes.
        EXPECT_TRUE(drag(tankMove, u, c.dx, c.dy));
        const bool executed = c.moves;
        EXPECT_EQ(u.moves, executed ? 1 : 2) << c.dx << "," << c.dy;
        EXPECT_EQ(timesPrinted("move cancelled"), cancelsBefore + (executed ? 0 : 1));
        EXPECT_EQ(g.battle.myTimersN, timersBefore + (executed ? 3 : 0)) << "fog refreshed at 1, 3 and 5 s";
        EXPECT_FLOAT_EQ(u.rotation(), executed ? float(FindAngle(x0, y0, x0 + c.dx, y0 + c.dy)) : 0.0f);

        advance(12000);  // the slide ends
        ASSERT_TRUE(u.view->body());
        EXPECT_FALSE(u.view->body()->isAwake());
        if (executed) {
            // The unit travelled in the direction of the drag.
            const float along = (u.x() - x0) * c.dx + (u.y() - y0) * c.dy;
            // This is a dot product: for the drag (-39, 40) a shift of (-10, 10) gives 390 + 400 =
            // 790, whereas a shift straight back would give a negative value.
            EXPECT_GT(along, 0) << c.dx << "," << c.dy;
            EXPECT_GT(distance(x0, y0, u.x(), u.y()), 5);
        } else {
            EXPECT_FLOAT_EQ(u.x(), x0);
            EXPECT_FLOAT_EQ(u.y(), y0);
        }
    }
}

TEST_F(Movement, TheSameScreenDragPushesEquallyAtEveryZoom) {
    // 200 world pixels at zoom 1 and at zoom 0.5, where they are half the screen distance.
    Unit& near = place("Tank01", "Red", 800, 800);
    Unit& far = place("Tank01", "Red", 800, 2000);
    // 400 world pixels at zoom 0.5 are 200 screen points, as 200 world pixels at zoom 1.
    Unit& far2 = place("Tank01", "Red", 800, 2600);
    g.battle.ScaleX = g.battle.ScaleY = 1;
    drag(tankMove, near, 200, 0);
    // The zoom changes before any time has passed, so each push must be worked out from the zoom
    // in force during its own drag.
    g.battle.ScaleX = g.battle.ScaleY = 0.5f;
    drag(tankMove, far, 200, 0);
    drag(tankMove, far2, 400, 0);
    advance(15000);
    const float d1 = near.x() - 800, dHalf = far.x() - 800, dScreen = far2.x() - 800;
    // Guards the divisions below: with hardly any travel the ratios would be meaningless.
    ASSERT_GT(d1, 20);
    EXPECT_NEAR(dHalf / d1, 0.5, 0.03);
    EXPECT_NEAR(dScreen / d1, 1.0, 0.03);
}

TEST_F(Movement, TouchingASlidingUnitStopsItEvenWhenTheMoveIsCancelled) {
    Unit& u = place("Tank01", "Red", 1000, 1000);
    drag(tankMove, u, 300, 0);
    advance(200);
    // The unit must still be sliding here, or the stop checked below would hold without the touch.
    ASSERT_GT(u.view->body()->linearVelocity().x, 1);
    const float x = u.x();
    tankMove(g, u, touchAt(tv::TouchPhase::Began, u.x(), u.y()));
    // The release is 5 away from the touch, under the limit of 40, so no new move replaces the one
    // that was stopped.
    tankMove(g, u, touchAt(tv::TouchPhase::Ended, u.x() + 5, u.y()));
    EXPECT_TRUE(printed("move cancelled"));
    advance(1000);
    EXPECT_NEAR(u.x(), x, 0.5);
    // The first drag took one of the two moves and the cancelled one took none.
    EXPECT_EQ(u.moves, 1);
}

TEST_F(Movement, AGroundUnitIsStoppedByWhatLiesInItsWay) {
    Unit& u = place("Tank01", "Red", 1000, 1000);
    Unit& wall = place("Wall", "Blue", 1200, 1000);
    drag(tankMove, u, 800, 0);
    advance(12000);
    EXPECT_LT(u.x(), wall.x());
    EXPECT_NEAR(wall.x(), 1200, 0.01);  // a wall is not shoved
}

TEST_F(Movement, OnlyTheRulesTurnAUnitAndEveryHeadingIsWithinAFullTurn) {
    // Struck off its centre by a sliding tank, a unit is shoved but keeps its heading, and the
    // rammer keeps the heading its move gave it.
    Unit& struck = place("Tank02", "Blue", 1000, 1000);
    // A heading other than the default 0 makes a reset show up as well as a turn.
    struck.rotation() = 180;
    // Starting 25 below the struck unit's centre line makes the blow land off centre, which is
    // what would set a freely turning body spinning.
    Unit& rammer = place("Tank01", "Red", 760, 1025);
    ASSERT_TRUE(drag(tankMove, rammer, 600, 0));
    const float heading = rammer.rotation();
    EXPECT_FLOAT_EQ(heading, 90);
    advance(4000);
    EXPECT_GT(std::fabs(struck.x() - 1000) + std::fabs(struck.y() - 1000), 5) << "it was shoved";
    EXPECT_EQ(struck.rotation(), 180);
    EXPECT_EQ(rammer.rotation(), heading);

    // A heading given outside a full turn is kept and dumped within it.
    Unit& laid = tarvoss::placeUnit(g, "Tank01", "Red", 2000, 2000, -45);
    // -45 + 360 = 315.
    EXPECT_FLOAT_EQ(laid.rotation(), 315);
    rammer.rotation() = -1.5f;  // as an engine turn would once have left it
    const std::string dump = tarvoss::dumpState(g);
    EXPECT_EQ(dump.find("\"rotation\":-"), std::string::npos) << dump;
    // The dump has to show -1.5 as 360 - 1.5 = 358.5.
    EXPECT_NE(dump.find("\"rotation\":358.5"), std::string::npos);
}

TEST_F(Movement, HoldingAUnitShowsItsTextsAndSpinsTheMarker) {
    Unit& u = place("Tank02", "Red", 1000, 1000);
    u.lives = 5;
    ASSERT_TRUE(tankMove(g, u, touchAt(tv::TouchPhase::Began, 1000, 1000)));
    ASSERT_TRUE(g.actions.unitTxt && g.actions.unitTxt2);
    EXPECT_EQ(g.actions.unitTxt->text(), "Moves: 1");
    EXPECT_EQ(g.actions.unitTxt2->text(), "Hit Points: 5/8");
    EXPECT_TRUE(u.isFocus);
    EXPECT_EQ(g.pf.input.focus(0), u.view.get());
    const float spin0 = g.battle.target->rotation;
    advance(250);
    EXPECT_NEAR(g.battle.target->alpha, 0.4, 1e-4);
    EXPECT_NEAR(g.battle.target->xScale, 0.3, 1e-4);
    // 250 ms is about 15 frames at 60 a second, with 4 degrees a frame, so about 60 degrees. The
    // tolerance of 4.01 allows one frame more or less.
    EXPECT_NEAR(g.battle.target->rotation - spin0, 4 * 15, 4.01);
    EXPECT_FLOAT_EQ(g.battle.target->x, 1000);

    tankMove(g, u, touchAt(tv::TouchPhase::Moved, 1100, 1050));
    ASSERT_TRUE(g.actions.myLine);
    EXPECT_NEAR(g.actions.myLine->alpha, 60.0 / 255, 1e-6);
    EXPECT_FLOAT_EQ(g.actions.myLine->strokeWidth, 12);
    tankMove(g, u, touchAt(tv::TouchPhase::Ended, 1100, 1050));
    EXPECT_FALSE(g.actions.unitTxt || g.actions.unitTxt2 || g.actions.myLine);
    EXPECT_FALSE(u.isFocus);
    // The touch focus must be given back on release, or later touches would keep going to this
    // unit.
    EXPECT_EQ(g.pf.input.focus(0), nullptr);
    advance(250);
    EXPECT_NEAR(g.battle.target->alpha, 0, 1e-4);
    EXPECT_FALSE(g.actions.startRotation.attached());
    // Read after the fade, once the rotation listener is detached, so the next 100 ms must leave
    // the value unchanged.
    const float stopped = g.battle.target->rotation;
    advance(100);
    EXPECT_FLOAT_EQ(g.battle.target->rotation, stopped);
}

// The result tells who gets the touch: true means the unit swallowed it, false lets it pass on.
// Spent and destroyed own units swallow it without moving; enemy units, and own units in armed
// mode, pass it on.
TEST_F(Movement, TouchesOutsideTheRulesAreSwallowedOrPassedOn) {
    Unit& spent = place("Tank01", "Red", 1000, 1000);
    spent.moves = 0;
    EXPECT_TRUE(drag(tankMove, spent, 200, 0)) << "an own unit with no moves keeps the camera still";
    EXPECT_FALSE(g.actions.unitTxt);
    Unit& wreck = place("Tank01", "Red", 1000, 1400);
    wreck.lives = 0;
    EXPECT_TRUE(drag(tankMove, wreck, 200, 0));
    EXPECT_EQ(wreck.moves, 2);

    Unit& enemy = place("Tank01", "Blue", 1000, 1800);
    EXPECT_FALSE(drag(tankMove, enemy, 200, 0));
    EXPECT_EQ(enemy.moves, 2);
    Unit& own = place("Tank01", "Red", 1000, 2200);
    // Set last, because armed mode makes tankMove refuse even an own unit with two moves left and
    // would blur the cases above.
    g.battle.armed = 1;
    EXPECT_FALSE(drag(tankMove, own, 200, 0));
    EXPECT_EQ(own.moves, 2);
}

// The cap cuts each axis separately, so (900, -300) lands at (650, -300) and is not scaled along
// its line. The heading still comes from the uncut release point: about 72 degrees here, where the
// capped point would give about 65.
TEST_F(Movement, TheAirGunnerGlidesCappedAt650PerAxisOverEverything) {
    struct Case {
        float dx, dy, landX, landY;
    };
    const Case cases[] = {{900, -300, 650, -300}, {900, 900, 650, 650}, {-200, 700, -200, 650}};
    tarvoss::placeWater(g, 1400, 1000, 0);
    place("Tank02", "Blue", 1300, 1000);
    for (const Case& c : cases) {
        Unit& gunner = place("Tank17", "Red", 1000, 1000);
        EXPECT_EQ(gunner.view->body(), nullptr);
        EXPECT_TRUE(drag(tankMove2, gunner, c.dx, c.dy));
        EXPECT_EQ(gunner.moves, 0);
        EXPECT_FLOAT_EQ(gunner.rotation(), float(FindAngle(1000, 1000, 1000 + c.dx, 1000 + c.dy)))
            << "it faces the raw release point";
        advance(1100);
        EXPECT_NEAR(gunner.x(), 1000 + c.landX, 0.01);
        EXPECT_NEAR(gunner.y(), 1000 + c.landY, 0.01);
    }
}

// No Moved phase is sent, so the flight must be worked out at release: 900 down is cut to 650,
// which lands at y 1650.
TEST_F(Movement, TheAirGunnerReleasedWithoutADragStillFliesCapped) {
    Unit& gunner = place("Tank17", "Red", 1000, 1000);
    tankMove2(g, gunner, touchAt(tv::TouchPhase::Began, 1000, 1000));
    tankMove2(g, gunner, touchAt(tv::TouchPhase::Ended, 1000, 1900));
    advance(1100);
    EXPECT_NEAR(gunner.x(), 1000, 0.01);
    EXPECT_NEAR(gunner.y(), 1650, 0.01);
}

TEST_F(Movement, AShortAirGunnerDragIsCancelled) {
    Unit& gunner = place("Tank17", "Red", 1000, 1000);
    drag(tankMove2, gunner, 30, -39);
    advance(1100);
    EXPECT_TRUE(printed("move cancelled"));
    EXPECT_EQ(gunner.moves, 1);
    EXPECT_FLOAT_EQ(gunner.x(), 1000);
    // A turn toward the release point would show as about 38 degrees, so 0 proves the heading was
    // left alone.
    EXPECT_FLOAT_EQ(gunner.rotation(), 0);
}
