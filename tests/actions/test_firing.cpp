// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>

#include "actions/BattleFixture.h"
#include "battle/rules/Effects.h"
#include "battle/model/Catalogue.h"
#include "battle/input/UnitGestures.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Movement.h"
#include "battle/rules/Projectile.h"
#include "battle/turns/BattleOpening.h"
#include "battle/input/CommandModes.h"

using actions_test::BattleFixture;
using tarvoss::Unit;

namespace {

// A unit whose shots never miss their mark and never hit critically, for exact outcomes.
Unit& steady(Unit& u) {
    u.accuracy = 0;
    u.critical = 0;
    // Returns the reference it was given, so a call can wrap place() and still bind to the unit
    // stored in the battle.
    return u;
}

}  // namespace

using HitRule = BattleFixture;

TEST_F(HitRule, DamageRewardExperienceAndKillCreditInOrder) {
    struct Case {
        const char* name;
        const char* shooterType;
        const char* targetColour;
        int lives, livesinitial;
        const char* killedBy;
        int livesAfter;
        const char* killedByAfter;
        int reward, xp;
    };
    // Damage is 2 and a repair adds 5, capped at livesinitial: 1 + 5 = 6, 7 + 5 stops at 8, -2 + 5
    // = 3. Money is paid for an enemy that was alive before the hit, even when it is repaired or
    // struck by a decoy. XP needs a living target of either colour, so a wreck yields neither.
    // killedBy is set when a hit destroys a living target, cleared by repairing a living one and
    // kept when a wreck is struck or revived.
    const Case cases[] = {
        {"enemy RHINO destroyed", "Tank01", "Blue", 2, 2, "None", 0, "Red", 50, 1},
        {"own unit destroyed", "Tank01", "Red", 2, 2, "None", 0, "Red", 0, 1},
        {"own unit damaged", "Tank01", "Red", 5, 8, "None", 3, "None", 0, 1},
        {"wreck struck again", "Tank01", "Blue", 0, 2, "Blue", -2, "Blue", 0, 0},
        {"repair an enemy", "Tank10", "Blue", 1, 8, "None", 6, "None", 50, 1},
        {"repair to the cap", "Tank10", "Blue", 7, 8, "Blue", 8, "None", 50, 1},
        {"repair revives a wreck", "Tank10", "Blue", -2, 8, "Blue", 3, "Blue", 0, 0},
        {"repair an own unit", "Tank10", "Red", 4, 8, "None", 8, "None", 0, 1},
        {"decoy does no damage", "Tank07", "Blue", 2, 2, "None", 2, "None", 50, 1},
    };
    for (const Case& c : cases) {
        Unit& shooter = steady(place(c.shooterType, "Red", 500, 500));
        Unit& target = place("Tank02", c.targetColour, 900, 500);
        target.lives = c.lives;
        target.livesinitial = c.livesinitial;
        target.killedBy = c.killedBy;
        // Red's money carries over from row to row, so the reward is measured as a difference. The
        // units are new for each row, which is why XP can be compared directly.
        const int money = g.battle.colour("Red").money;
        tarvoss::applyHitRule(g, shooter, target);
        EXPECT_EQ(target.lives, c.livesAfter) << c.name;
        EXPECT_EQ(target.killedBy, c.killedByAfter) << c.name;
        EXPECT_EQ(g.battle.colour("Red").money - money, c.reward) << c.name;
        EXPECT_EQ(shooter.XP, c.xp) << c.name;
    }
    EXPECT_TRUE(printed("t.XP = 1"));
}

TEST_F(HitRule, OneHitInTenIsCritical) {
    Unit& rhino = place("Tank01", "Red", 500, 500);  // damage 2, critical 1
    int normal = 0, critical = 0;
    for (int i = 0; i < 2000; ++i) {
        const int d = tarvoss::rollDamage(g, rhino);
        ASSERT_TRUE(d == 2 || d == 3) << d;
        (d == 3 ? critical : normal)++;
    }
    // About 200 of the 2000 rolls should be critical, and 150 to 250 are accepted. That is more
    // than three standard deviations either way, so chance alone seldom fails the test.
    EXPECT_NEAR(critical / 2000.0, 0.10, 0.025);
    // A full RHINO struck by a RHINO ends at 0 (normal) or -1 (critical), destroyed either way.
    bool sawNormal = false, sawCritical = false;
    // A fresh target is needed for each hit because the first hit destroys it. The loop stops once
    // both outcomes are seen; missing a one in ten chance 200 times running is next to impossible.
    for (int i = 0; i < 200 && !(sawNormal && sawCritical); ++i) {
        Unit& target = place("Tank01", "Blue", 900, 500);
        tarvoss::applyHitRule(g, rhino, target);
        ASSERT_TRUE(target.lives == 0 || target.lives == -1);
        EXPECT_EQ(target.killedBy, "Red");
        (target.lives == 0 ? sawNormal : sawCritical) = true;
    }
    EXPECT_TRUE(sawNormal && sawCritical);
}

TEST_F(HitRule, LevelUpsComeAt3PerShotThenTwoMore) {
    struct Case {
        const char* type;
        int xpBelow, xpAt;  // the first level; the next needs xpAt + 2 more after it
    };
    // The first level costs 3 hits per shot of the unit: 3 for one shot, 6 for two and 9 for
    // three. One hit fewer must change nothing.
    const Case cases[] = {{"Tank01", 2, 3}, {"Tank09", 8, 9}, {"Tank03", 5, 6}};
    for (const Case& c : cases) {
        Unit& u = place(c.type, "Red", 500, 500);
        // A copy, not a reference, because levelUpCheck changes the unit in place and the gains
        // are measured against these starting values.
        const Unit before = u;
        u.XP = c.xpBelow;
        tarvoss::levelUpCheck(g, u);
        EXPECT_EQ(u.damage, before.damage) << c.type;
        u.XP = c.xpAt;
        tarvoss::levelUpCheck(g, u);
        // XP restarts at -2 and the threshold stays put, which makes later levels dearer. Tank01
        // climbs from -2 to 3, so its second level takes 5 hits where the first took 3.
        EXPECT_EQ(u.XP, -2) << c.type;
        EXPECT_EQ(u.livesinitial, before.livesinitial + 1);
        EXPECT_EQ(u.lives, before.lives + 1);
        EXPECT_EQ(u.damage, before.damage + 1);
        EXPECT_EQ(u.vision, before.vision + 1);
        EXPECT_EQ(u.range, before.range + 1);
        EXPECT_NEAR(u.movePower, before.movePower * 1.2, 1e-9);
        // The next level: xpAt + 2 more hits from -2.
        u.XP = c.xpAt - 1;
        tarvoss::levelUpCheck(g, u);
        EXPECT_EQ(u.range, before.range + 1) << c.type;
        u.XP = c.xpAt;
        tarvoss::levelUpCheck(g, u);
        EXPECT_EQ(u.range, before.range + 2) << c.type;
    }
}

TEST_F(HitRule, SomeUnitsNeverLevelUp) {
    Unit& repair = place("Tank10", "Red", 500, 500);
    Unit& wreck = place("Tank01", "Red", 600, 500);
    Unit& wall = place("Wall", "Red", 700, 500);
    Unit& tower = place("Tank11", "Red", 800, 500);  // undeployed: no shots
    wreck.lives = 0;
    for (Unit* u : {&repair, &wreck, &wall, &tower}) {
        // 50 is far above the thresholds in the test before, so lack of experience cannot be the
        // reason for refusal. The tower has no shots, and 3 hits per shot would give it a
        // threshold of 0, so it needs a refusal of its own. XP is left unspent in all four cases.
        u->XP = 50;
        const int range = u->range;
        tarvoss::levelUpCheck(g, *u);
        EXPECT_EQ(u->range, range) << u->type;
        EXPECT_EQ(u->XP, 50);
    }
}

TEST_F(HitRule, ALevelUpBurstsForAHumanAndIsSilentForTheComputer) {
    Unit& a = place("Tank01", "Red", 500, 500);
    Unit& b = place("Tank01", "Red", 700, 500);
    a.XP = b.XP = 3;
    // tankSmoke also runs the level check, so no direct call to levelUpCheck is needed. Both units
    // stand at their threshold of 3 and level in the same pass.
    tarvoss::tankSmoke(g);
    EXPECT_EQ(shownOnWorld("spriteLevelUp.png"), 2) << "each its own burst";
    advance(1500);
    EXPECT_EQ(shownOnWorld("spriteLevelUp.png"), 2);
    advance(200);
    EXPECT_EQ(shownOnWorld("spriteLevelUp.png"), 0) << "removed after 1600 ms";

    g.battle.colour("Red").player = "Computer";
    // The first level left XP at -2, so it is raised past the threshold again. The computer's unit
    // gains as a human's does, its damage going from 2 to 3 and now to 4; just the burst is left
    // out.
    a.XP = 5;
    tarvoss::tankSmoke(g);
    EXPECT_EQ(a.damage, 4);
    EXPECT_EQ(shownOnWorld("spriteLevelUp.png"), 0);
}

TEST_F(HitRule, TheShellFollowsTheShootersDamageAndRange) {
    struct Case {
        const char* type;
        int levels;
        float density, damping;
        double soundMs;
    };
    // The shell depends on the current values and not on the type alone: after one level Tank01
    // moves from 0.3, 9 and 1200 to 0.5, 7 and 1700, the same shell as Tank03. Lower damping lets
    // a shell fly farther.
    const Case cases[] = {
        {"Tank01", 0, 0.3f, 9, 1200},  {"Tank04", 0, 0.5f, 4, 1700}, {"Tank03", 0, 0.5f, 7, 1700},
        {"Tank20", 0, 0.3f, 10, 1200}, {"Tank10", 0, 0.5f, 13, 1200}, {"Tank01", 1, 0.5f, 7, 1700},
    };
    for (const Case& c : cases) {
        Unit& u = place(c.type, "Red", 500, 500);
        for (int i = 0; i < c.levels; ++i) {
            // XP is set straight to the first threshold, so one pass gives one level whatever the
            // previous level left behind.
            u.XP = 3 * u.shotsreset;
            tarvoss::levelUpCheck(g, u);
        }
        const tarvoss::ShellKind kind = tarvoss::shellKindOf(g, u);
        EXPECT_FLOAT_EQ(kind.density, c.density) << c.type;
        EXPECT_FLOAT_EQ(kind.damping, c.damping) << c.type;
        EXPECT_EQ(kind.soundMs, c.soundMs) << c.type;
    }
    Unit& tower = place("Tank11", "Red", 500, 500);
    tower.type = "Tank11";  // deployed: damage 2, range 4
    EXPECT_FLOAT_EQ(tarvoss::shellKindOf(g, tower).damping, 5);
    // Density does not settle the sound: Tank10 and Tank04 both fire at 0.5, yet one has the beam
    // and the other the heavy explosion.
    EXPECT_EQ(tarvoss::shellKindOf(g, place("Tank10", "Red", 0, 0)).sound, g.sounds.sndBeam);
    EXPECT_EQ(tarvoss::shellKindOf(g, place("Tank04", "Red", 0, 0)).sound, g.sounds.sndHeavyExplosion);
    EXPECT_EQ(tarvoss::shellKindOf(g, place("Tank01", "Red", 0, 0)).sound, g.sounds.sndHowitzer);
}

TEST(FireKind, EachTypeGetsItsHandler) {
    struct Case {
        const char* type;
        tarvoss::FireKind kind;
    };
    const Case cases[] = {{"Tank01", tarvoss::FireKind::Gun},       {"Tank10", tarvoss::FireKind::Gun},
                          {"Tank11", tarvoss::FireKind::Gun},       {"Tank20", tarvoss::FireKind::Gun},
                          {"Tank12", tarvoss::FireKind::Area},      {"Tank15", tarvoss::FireKind::Area},
                          {"Tank17", tarvoss::FireKind::Area},      {"Tank19", tarvoss::FireKind::Area},
                          {"Tank16", tarvoss::FireKind::Detonate},  {"Tank11_ini", tarvoss::FireKind::Detonate},
                          {"Tank19_ini", tarvoss::FireKind::Detonate}};
    for (const Case& c : cases) {
        // A bare Unit with just its type set is enough, because the choice rests on the type
        // string. The suffix matters: Tank11 is a gun, while Tank11_ini detonates.
        Unit u;
        u.type = c.type;
        EXPECT_EQ(tarvoss::fireKindOf(u), c.kind) << c.type;
    }
}

// --- a shot fired by a touch --------------------------------------------------------------------

class Shot : public BattleFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, since place() and the battle state rely on the game it
        // creates.
        BattleFixture::SetUp();
        place("Tank02", "Blue", 3000, 3000);  // Blue stays in the battle whatever is struck
        // Value 1 is the shooting mode. Firing puts it back to 0, so a test that fires again has
        // to set it again.
        g.battle.armed = 1;
    }

    // Runs the game until the shot in flight has ended; the time it took, or -1.
    double flyOut(double limitMs = 30000) {
        const double start = g.pf.clock.nowMs();
        while (tarvoss::shotInFlight(g)) {
            // Time moves in steps of 50 ms, so the result can be up to one step later than the
            // true end. Callers must check for a result of 0 or more, otherwise a shot that never
            // ended would pass an upper bound as -1.
            if (g.pf.clock.nowMs() - start > limitMs) return -1;
            advance(50);
        }
        return g.pf.clock.nowMs() - start;
    }

    // Dereferences g.actions.shot directly, so use it after a drag that has fired and before the
    // flight is over.
    tarvoss::ShotInFlight& shot() { return *g.actions.shot; }
};

TEST_F(Shot, AShortDragIsCancelled) {
    Unit& u = place("Tank01", "Red", 500, 500);
    // Each offset is 39, which makes the drag about 55 px long, and it is still cancelled. A
    // cancelled drag costs nothing: the shot, the shooting mode and the rotation stay as they
    // were.
    EXPECT_TRUE(drag(tarvoss::tankShoot, u, 39, -39));
    EXPECT_TRUE(printed("shot cancelled"));
    EXPECT_FALSE(tarvoss::shotInFlight(g));
    EXPECT_EQ(u.shots, 1);
    EXPECT_EQ(g.battle.armed, 1);
    EXPECT_FLOAT_EQ(u.rotation(), 0);
}

TEST_F(Shot, AHitOnAnEnemyPaysAndMarksIt) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    Unit& target = place("Tank02", "Blue", 660, 500);
    const int money = g.battle.colour("Red").money;
    EXPECT_TRUE(drag(tarvoss::tankShoot, shooter, 160, 0));

    ASSERT_TRUE(tarvoss::shotInFlight(g));
    // The shot is spent and the mode reset at launch, not at impact. The button stays locked until
    // the flight ends, so no second shot can start meanwhile.
    EXPECT_EQ(shooter.shots, 0);
    EXPECT_EQ(g.battle.armed, 0) << "back to move mode";
    EXPECT_TRUE(tarvoss::armedButtonLocked(g));
    // Angles start at 0 for straight up and grow clockwise, so a drag to the right gives 90 for
    // both the unit and its shell.
    EXPECT_FLOAT_EQ(shooter.rotation(), 90);
    EXPECT_FLOAT_EQ(shot().bullet->rotation, 90);
    EXPECT_EQ(shot().bullet->name, "bullet");
    ASSERT_FALSE(g.pf.audio.played().empty());
    EXPECT_NE(g.pf.audio.played().back().file.find("howitzer_cannon.mp3"), std::string::npos);

    const double flight = flyOut();
    ASSERT_GE(flight, 0);
    EXPECT_EQ(target.lives, 6);
    EXPECT_EQ(g.battle.colour("Red").money - money, 50);
    EXPECT_EQ(shooter.XP, 1);
    EXPECT_TRUE(printed("event.object1.id = " + std::to_string(target.id)));
    EXPECT_TRUE(printed("t.id = " + std::to_string(shooter.id)));
    EXPECT_EQ(target.damageObj, "Smoke");
    // traceN is the next free index, so 2 means that exactly one tracer was laid.
    EXPECT_EQ(g.battle.traceN, 2);
    EXPECT_FALSE(tarvoss::armedButtonLocked(g));
    EXPECT_EQ(shownOnWorld("Bullet.png"), 0);
    // The explosion outlasts the flight. After this wait its sprite is gone and its crater lies on
    // the field.
    advance(600);
    EXPECT_EQ(shownOnWorld("spriteExplosion.png"), 0);
    EXPECT_EQ(shownOnWorld("Crater.png"), 1);
}

TEST_F(Shot, ShellsPassOverWaterOnlyWhileInFlight) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    tarvoss::TerrainPiece& water = tarvoss::placeWater(g, 580, 500, 0);
    tv::Body* waterBody = water.view->body();
    ASSERT_TRUE(waterBody);
    Unit& target = place("Tank02", "Blue", 680, 500);
    drag(tarvoss::tankShoot, shooter, 180, 0);
    // Water is passable because its body is switched off at launch. It has to be switched on again
    // at the end, or units could drive through it afterwards.
    EXPECT_FALSE(waterBody->isEnabled());
    ASSERT_GE(flyOut(), 0);
    EXPECT_TRUE(waterBody->isEnabled());
    EXPECT_LT(target.lives, 8) << "the shell crossed the water";
}

TEST_F(Shot, ATreeStopsTheShellWithoutDamage) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    tarvoss::TerrainPiece& tree = tarvoss::placeTree(g, "Rocks1.png", 600, 500, 0);
    Unit& target = place("Tank02", "Blue", 700, 500);
    drag(tarvoss::tankShoot, shooter, 200, 0);
    // Advances one frame at a time, for at most a second, to stop at the impact while the shot
    // still exists. hitId is 0 until something is struck.
    for (int i = 0; i < 60 && shot().hitId == 0; ++i) advance(1000.0 / 60);
    EXPECT_EQ(shot().hitId, tree.id);
    EXPECT_EQ(shownOnWorld("spriteExplosion.png"), 1);
    ASSERT_GE(flyOut(), 0);
    EXPECT_EQ(target.lives, 8);
    EXPECT_EQ(shooter.XP, 0);
    EXPECT_EQ(g.battle.traceN, 2) << "one tracer, none added at rest";
    advance(600);
    EXPECT_EQ(shownOnWorld("spriteExplosion.png"), 0);
    // A tree takes the explosion but leaves no crater, unlike the hit on a unit, and the target
    // 100 px behind it stays untouched.
    EXPECT_EQ(shownOnWorld("Crater.png"), 0);
}

TEST_F(Shot, AMissLeavesOnlyItsTracer) {
    Unit& shooter = steady(place("Tank10", "Red", 500, 500));
    drag(tarvoss::tankShoot, shooter, 0, 200);
    ASSERT_GE(flyOut(), 0);
    ASSERT_EQ(g.battle.bulletTracing.size(), 1);
    const auto& tracer = g.battle.bulletTracing[1];
    EXPECT_EQ(tracer->color.g, 255);
    EXPECT_EQ(tracer->color.r, 0) << "a repair shot's tracer is green";
    EXPECT_FLOAT_EQ(tracer->strokeWidth, 5);
    // The tracer's own position is the muzzle end at the shooter; its points are offsets from
    // there.
    EXPECT_FLOAT_EQ(tracer->x, 500);
    EXPECT_FLOAT_EQ(tracer->y, 500);
    advance(1000);
    EXPECT_EQ(shownOnWorld("Crater.png"), 0);
    EXPECT_EQ(shownOnWorld("spriteExplosion.png") + shownOnWorld("spriteRedCross.png"), 0);
}

TEST_F(Shot, OnlyAContactOfTheShellTakesTheHitAndNeverWithTheShooter) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    // Enemy and wall stand 1000 px to the side of the line of fire, so contacts come from the
    // direct checkHit calls alone and not from the physics.
    Unit& enemy = place("Tank02", "Blue", 1500, 500);
    Unit& wall = place("Wall", "Blue", 1500, 700);
    drag(tarvoss::tankShoot, shooter, 0, 300);
    ASSERT_TRUE(tarvoss::shotInFlight(g));
    // Holds the shell's handle so that it can be paired with other views in the calls below.
    const tv::ObjectPtr bullet = shot().bullet;

    // Two other bodies meeting during the flight, in either order, are an ordinary collision.
    tarvoss::checkHit(g, {shooter.view, enemy.view});
    tarvoss::checkHit(g, {enemy.view, wall.view});
    tarvoss::checkHit(g, {wall.view, enemy.view});
    tarvoss::checkHit(g, {bullet, shooter.view});
    EXPECT_EQ(shot().hitId, 0);
    EXPECT_EQ(enemy.lives, 8);
    EXPECT_EQ(wall.lives, 7);

    // Here the shell is named second and still scores: 8 - 2 = 6. Once hitId is set, the contact
    // with the wall that follows is ignored.
    tarvoss::checkHit(g, {enemy.view, bullet});
    EXPECT_EQ(shot().hitId, enemy.id);
    EXPECT_EQ(enemy.lives, 6);
    tarvoss::checkHit(g, {bullet, wall.view});
    EXPECT_EQ(wall.lives, 7) << "one hit per shot";
}

TEST_F(Shot, TanksMeetingDuringAFlightTakeNoHit) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    drag(tarvoss::tankShoot, shooter, 0, 250);  // onto empty ground
    ASSERT_TRUE(tarvoss::shotInFlight(g));
    Unit& rammer = place("Tank01", "Red", 1500, 1500);
    Unit& struck = place("Tank02", "Blue", 1580, 1500);
    // The rammer is driven at speed into a unit 80 px away, so this contact comes from the real
    // collision callback while the shell is still in the air.
    rammer.view->body()->setLinearVelocity({900, 0});
    const int money = g.battle.colour("Red").money;
    ASSERT_GE(flyOut(), 0);
    // Without proof that the struck unit was pushed, the unchanged lives below could just mean
    // that the two never touched.
    EXPECT_GT(struck.x(), 1581) << "the two met";
    EXPECT_EQ(struck.lives, 8);
    EXPECT_EQ(struck.killedBy, "None");
    EXPECT_EQ(rammer.lives, 2);
    EXPECT_EQ(g.battle.colour("Red").money, money);
    EXPECT_EQ(shooter.XP, 0);
}

TEST_F(Shot, TheShellHitsWhicheverOrderTheEngineNamesTheBodies) {
    Unit& shooter = steady(place("Tank01", "Red", 500, 500));
    Unit& enemy = place("Tank02", "Blue", 1500, 500);
    drag(tarvoss::tankShoot, shooter, 0, 300);
    tarvoss::checkHit(g, {shot().bullet, enemy.view});
    EXPECT_EQ(shot().hitId, enemy.id);
    EXPECT_EQ(enemy.lives, 6);
}

TEST_F(Shot, EveryShotOfATurnCanHit) {
    // Later shells reuse the engine's slots of earlier ones; each must still register its hit.
    Unit& shooter = steady(place("Tank09", "Red", 500, 500));  // SCORPION: 3 shots
    Unit& target = place("Tank02", "Blue", 500, 650);
    for (int i = 1; i <= 3; ++i) {
        g.battle.armed = 1;
        drag(tarvoss::tankShoot, shooter, 0, 150);
        ASSERT_GE(flyOut(), 0);
        EXPECT_EQ(target.lives, 8 - 2 * i) << "shot " << i;
        // Impacts can push both bodies. Speeds are cleared before the positions are restored, so
        // the next shot starts from the same layout without leftover drift.
        shooter.view->body()->setLinearVelocity({0, 0});
        target.view->body()->setLinearVelocity({0, 0});
        shooter.x() = 500;
        shooter.y() = 500;
        target.x() = 500;
        target.y() = 650;
        advance(100);
    }
}

TEST_F(Shot, AShellThatWouldNeverRestStillEnds) {
    // Levelled far enough, a gun's damping is 0 or below: its shell would keep flying.
    Unit& open = steady(place("Tank01", "Red", 1700, 1700));
    open.range = 12;  // damping -3
    drag(tarvoss::tankShoot, open, 300, 0);
    const double flight = flyOut();
    ASSERT_GE(flight, 0);
    // The edge of the field ends this shot before the time limit, so no slack is needed. The
    // pinned shell below runs up to the limit and gets 100 ms for the steps of flyOut.
    EXPECT_LE(flight, tarvoss::kShotTimeLimitMs);
    const auto& tracer = g.battle.bulletTracing.back();
    // The tracer's second point is relative to its origin, so the sum gives the place where the
    // shell ended.
    EXPECT_GT(tracer->x + tracer->points[1].x, 3416) << "it ended beyond the battlefield";
    EXPECT_FALSE(tarvoss::armedButtonLocked(g));

    // Pressed into a wall corner, beyond the reach of the edge rule.
    Unit& pinned = steady(place("Tank01", "Red", 1000, 2500));
    pinned.range = 9;  // damping 0
    place("Wall", "Red", 1000, 2620);
    place("Wall", "Red", 1080, 2560);
    g.battle.armed = 1;
    // The aim at (1060, 2600) lies between the two walls, so the shell is caught in their corner
    // and can neither leave the field nor slow down by damping.
    drag(tarvoss::tankShoot, pinned, 60, 100);
    const double pinnedFlight = flyOut();
    ASSERT_GE(pinnedFlight, 0);
    EXPECT_LE(pinnedFlight, tarvoss::kShotTimeLimitMs + 100);
}

TEST_F(Shot, AShellKeptAwakeEndsAtTheTimeLimit) {
    Unit& u = steady(place("Tank01", "Red", 1700, 1700));
    drag(tarvoss::tankShoot, u, 0, 200);
    // A shell normally ends when its body comes to rest. Waking it on each frame prevents that and
    // leaves the time limit as the way out. The body is tested first because the bullet may no
    // longer have one.
    const auto id = g.pf.clock.addFrameListener([this] {
        if (g.actions.shot && g.actions.shot->bullet->body()) g.actions.shot->bullet->body()->setAwake(true);
    });
    const double flight = flyOut();
    g.pf.clock.removeFrameListener(id);
    // The tolerance of 60 ms covers the 50 ms steps in which flyOut measures.
    EXPECT_NEAR(flight, tarvoss::kShotTimeLimitMs, 60);
    EXPECT_EQ(g.battle.traceN, 2);
}

// Skirmish map 1 as a player meets it: Red's three RHINOs stand 60 px apart.
TEST(ShotOnTheFirstMap, AShellLeavesItsShooterAsAimedAndStillHitsANeighbourAimedAt) {
    // The shooter keeps its normal accuracy and critical chance here, so several seeds are tried
    // to cover different rolls.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        testing_support::HeadlessGame game(testing_support::HeadlessGame::Setup{seed});
        tarvoss::Game& g = game.g();
        tarvoss::closeMainMenu(g);
        // Both colours are human, so no computer turn moves or fires between the two shots.
        // Players and map are set before addGameScreen, which builds the battle from them.
        g.battle.colour("Red").player = "Human";
        g.battle.colour("Blue").player = "Human";
        g.battle.mapSelected = 1;
        tarvoss::addGameScreen(g);
        Unit& left = *g.battle.tankObjects[1];
        Unit& middle = *g.battle.tankObjects[2];
        Unit& right = *g.battle.tankObjects[3];
        ASSERT_EQ(middle.type, "Tank01");
        ASSERT_FLOAT_EQ(right.x() - middle.x(), 60);
        const float x = middle.x(), y = middle.y();

        auto fire = [&](float dx, float dy) {
            // The mode and the unit's single shot are both used up by firing, so each call
            // restores them. The loop allows 600 steps of 50 ms, or 30 seconds.
            g.battle.armed = 1;
            middle.shots = 1;
            actions_test::dragFrom(g, tarvoss::tankShoot, middle, dx, dy);
            EXPECT_TRUE(tarvoss::shotInFlight(g)) << "seed " << seed;
            for (int i = 0; i < 600 && tarvoss::shotInFlight(g); ++i) game.advance(50);
        };

        // The shell starts between two neighbours 60 px away and must clear both. An unchanged
        // position shows that it did not collide with its own shooter on the way out.
        fire(0, -200);  // straight up
        EXPECT_EQ(left.lives, 2) << "seed " << seed;
        EXPECT_EQ(right.lives, 2) << "seed " << seed;
        EXPECT_EQ(middle.rotation(), 0) << "seed " << seed;
        EXPECT_FLOAT_EQ(middle.x(), x) << "the shell did not shove its shooter, seed " << seed;
        EXPECT_FLOAT_EQ(middle.y(), y) << "seed " << seed;

        fire(200, 0);  // at the right-hand neighbour
        // A normal hit leaves 0 lives and a critical one -1, so the check asks for any loss. The
        // drag of 200 px reaches well beyond the neighbour, which stands in its path.
        EXPECT_LT(right.lives, 2) << "seed " << seed;
        EXPECT_EQ(left.lives, 2) << "seed " << seed;
    }
}
