// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran's aim: where its model of the shell's slide says a shell comes to rest, against
// where the physics puts it, over a table of shooters and distances (the speed cap included);
// and no shot taken whose line crosses a friend.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/BattleFixture.h"
#include "ai/veteran/Ballistics.h"
#include "ai/veteran/FireChoice.h"
#include "ai/veteran/VeteranView.h"
#include "battle/model/Catalogue.h"
#include "battle/input/UnitGestures.h"
#include "battle/rules/Projectile.h"
#include "battle/input/CommandModes.h"

using actions_test::BattleFixture;
using tarvoss::Unit;

namespace {

class VeteranAim : public BattleFixture {
protected:
    // Fires as a player would (fire mode, a drag to `release`) and follows the shell until it
    // rests; returns where it lay last.
    tv::Vec2 fireAndWatch(Unit& shooter, tv::Vec2 release) {
        g.battle.WhoseTurn = shooter.colour;
        if (g.battle.armed == 0) tarvoss::tankArmed(g);
        drag(tarvoss::tankShoot, shooter, release.x - shooter.x(), release.y - shooter.y());
        tv::Vec2 last{shooter.x(), shooter.y()};
        for (int frame = 0; frame < 60 * 20 && tarvoss::shotInFlight(g); ++frame) {
            last = {g.actions.shot->bullet->x, g.actions.shot->bullet->y};
            g.pf.stepFrame();
        }
        return last;
    }
};

}  // namespace

TEST_F(VeteranAim, PredictedRestingPointMatchesTheSimulatedOne) {
    struct Case {
        const char* type;
        float distance;  // to the point aimed at
        bool capped;     // beyond what any push carries: the shell goes as far as the cap lets it
    };
    const Case cases[] = {
        {"Tank01", 150, false}, {"Tank01", 380, false}, {"Tank01", 2000, true},  // light shell
        {"Tank04", 300, false}, {"Tank04", 750, false}, {"Tank04", 3000, true},  // heavy, long range
        {"Tank03", 250, false}, {"Tank10", 200, false},                         // heavy short; repair
    };
    float y = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.distance));
        Unit& s = place(c.type, "Red", 200, y);
        s.accuracy = 0;  // the scatter is sampled by the Veteran separately; here it must not move the shell
        const tarvoss::SlideModel shell = tarvoss::shellModel(g, s);
        const tv::Vec2 start{s.x(), s.y()};
        tv::Vec2 release{start.x + c.distance, start.y};
        if (!c.capped) {
            ASSERT_TRUE(tarvoss::releaseFor(shell, start, {start.x + c.distance, start.y}, release));
        } else {
            EXPECT_FALSE(tarvoss::releaseFor(shell, start, {start.x + c.distance, start.y}, release));
        }
        const tv::Vec2 predicted = tarvoss::shellLanding(shell, start, release);
        const tv::Vec2 simulated = fireAndWatch(s, release);
        EXPECT_NEAR(predicted.x, simulated.x, 4.0f);
        EXPECT_NEAR(predicted.y, simulated.y, 4.0f);
        if (!c.capped) {
            EXPECT_NEAR(predicted.x, start.x + c.distance, 1.0f);
        }
        s.x() = -1000;  // out of the next shell's way
        y += 300;
    }
}

TEST_F(VeteranAim, NeverFiresThroughAFriend) {
    Unit& shooter = place("Tank04", "Red", 500, 1000);
    Unit& friendInWay = place("Tank10", "Red", 750, 1000);  // a repair tank: nobody to mend, no shot of its own
    place("Tank01", "Blue", 1000, 1000);
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    EXPECT_EQ(tarvoss::bestShot(g, tarvoss::viewOf(g)).shooter, nullptr);

    friendInWay.y() = 1035;  // beside the line, close enough that the shell would graze it
    EXPECT_EQ(tarvoss::bestShot(g, tarvoss::viewOf(g)).shooter, nullptr);

    friendInWay.y() = 1300;  // out of the way
    const tarvoss::ShotPlan clear = tarvoss::bestShot(g, tarvoss::viewOf(g));
    ASSERT_EQ(clear.shooter, &shooter);
    EXPECT_NEAR(clear.release.y, 1000, 1.0f);
    EXPECT_GT(clear.release.x, shooter.x() + 40);  // toward the enemy
}

TEST_F(VeteranAim, AreaFireGoesWhereEnemiesStandCloseAndSparesFriends) {
    Unit& launcher = place("Tank12", "Red", 500, 1000);
    place("Tank01", "Blue", 1000, 800);
    place("Tank01", "Blue", 1080, 800);  // a pair: one blast takes both
    place("Tank01", "Blue", 1000, 1300);  // alone
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    tarvoss::ShotPlan shot = tarvoss::bestShot(g, tarvoss::viewOf(g));
    ASSERT_EQ(shot.shooter, &launcher);
    EXPECT_NEAR(shot.release.x, 1040, 1.0f);
    EXPECT_NEAR(shot.release.y, 800, 1.0f);

    place("Tank10", "Red", 1040, 830);  // a fragile friend under that blast
    shot = tarvoss::bestShot(g, tarvoss::viewOf(g));
    ASSERT_EQ(shot.shooter, &launcher);
    EXPECT_NEAR(shot.release.y, 1300, 1.0f);
}
