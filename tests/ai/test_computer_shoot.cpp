// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's firing: the scan for shooter and target, shells with the computer's own hit
// rules, area shots, the repair shell, the chain of shots and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ai/ComputerPlayer.h"
#include "ai/ComputerTargets.h"
#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "battle/rules/Projectile.h"
#include "battle/rules/FogOfWar.h"
#include "support/HeadlessGame.h"

using tarvoss::Unit;

namespace {

// Red is the computer, in turn, on an empty field; Blue is a human. No turn engine runs, so a
// scan that finds nothing hands over to a movement step that does nothing.
class ComputerFire : public ::testing::Test {
protected:
    // Also called by hand at the top of several case loops, so it must rebuild everything a case
    // can change. The console is cleared because timesPrinted searches the whole log, and a line
    // left by an earlier case would count for the next.
    void SetUp() override {
        game.pf().console.clear();
        tarvoss::closeMainMenu(g);
        b.colour("Red").player = "Computer";
        b.colour("Blue").player = "Human";
        tarvoss::resetBattle(g);
        tarvoss::newWorld(g, "ComputerFireTest", 3416, 3416, "Ground01.png");
        tarvoss::zeroMoney(g);
        // With the fog off, units keep the alpha they are placed with. The fog test sets the flag
        // again and runs fogOfWar itself.
        b.FogOfWarFlag = 0;
        b.WhoseTurn = tarvoss::Colour::Red;
    }

    Unit& place(const char* type, const char* colour, float x, float y) {
        return tarvoss::placeUnit(g, type, colour, x, y);
    }
    // Never misses its mark, never hits critically: exact outcomes.
    static Unit& steady(Unit& u) {
        u.accuracy = 0;
        u.critical = 0;
        return u;
    }

    // Counts entries equal to the whole text, not entries that contain it, so a caller must spell
    // out the full line with its ids and types. The count covers everything logged since the last
    // SetUp.
    int timesPrinted(const std::string& line) const {
        const auto& lines = game.pf().console.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool printed(const std::string& line) const { return timesPrinted(line) > 0; }

    // Starts the firing and runs it until a scan finds nothing more to fire; false on the limit.
    bool fireAll(double limitMs = 30000) {
        tarvoss::computerShoot(g);
        return firingEnds(limitMs);
    }
    // Runs the firing already started until a scan finds nothing more to fire.
    bool firingEnds(double limitMs = 30000) {
        // Looks before it advances, so a firing that ended inside computerShoot returns without
        // moving the clock. The log is not cleared here: once attackEnded has been printed, a
        // second call in the same battle returns true at once.
        for (double t = 0; t < limitMs; t += 50) {
            if (printed("attackEnded")) return true;
            game.advance(50);
        }
        // The last advance of the loop may have printed the line after the loop's own check, so it
        // is looked for once more.
        return printed("attackEnded");
    }

    // These three members must stay in this order: g is taken from game and b from g, and C++
    // initialises members in the order of their declaration.
    testing_support::HeadlessGame game;
    tarvoss::Game& g = game.g();
    tarvoss::BattleState& b = g.battle;
};

// --- the scan's tests -----------------------------------------------------------------------

TEST_F(ComputerFire, AttackReachIsASquareAndEachKindHasItsTargets) {
    struct Case {
        const char* name;
        const char* shooter;
        const char* target;
        float dx, dy;
        bool fires;
    };
    // Tank01 reaches 400 on each axis separately. At (400, 400) the target is about 566 away in a
    // straight line and is still in reach, while (401, 0) is nearer but one pixel over on x.
    // Tank04 shows the same limit at 800, with negative offsets too.
    const Case cases[] = {
        {"corner of the square", "Tank01", "Tank02", 400, 400, true},
        {"just outside", "Tank01", "Tank02", 401, 0, false},
        {"a longer range reaches further", "Tank04", "Tank02", 800, -800, true},
        {"the long range ends too", "Tank04", "Tank02", 0, 801, false},
        {"anti-air tank at a tank", "Tank18", "Tank01", 100, 0, false},
        {"anti-air tank at a gunner", "Tank18", "Tank17", 100, 0, true},
        {"anti-air tower at a gunner", "Tank19", "Tank17", 100, 0, false},  // undeployed: no shots
        {"gunner at a tank", "Tank17", "Tank01", 100, 0, true},
        {"gunner at a gunner", "Tank17", "Tank17", 100, 0, true},
        {"tank at a gunner", "Tank01", "Tank17", 100, 0, false},
        {"rockets at a base", "Tank12", "Base", 300, 0, true},
        {"a wall is a target", "Tank02", "Wall", 100, 0, true},
        {"a repair tank does not attack", "Tank10", "Tank01", 100, 0, false},
        {"nor does a base", "Base", "Tank01", 100, 0, false},
    };
    // The field is not reset between cases, so earlier pairs stay where they were. That does no
    // harm, since canAttack is asked about one given pair and does not scan the list.
    for (const Case& c : cases) {
        Unit& s = place(c.shooter, "Red", 1000, 1000);
        Unit& t = place(c.target, "Blue", 1000 + c.dx, 1000 + c.dy);
        EXPECT_EQ(tarvoss::canAttack(g, s, t), c.fires) << c.name;
    }
}

TEST_F(ComputerFire, OnlySeenLiveEnemiesOfAnotherSideAreTargets) {
    struct Case {
        const char* name;
        const char* colour;
        std::function<void(Unit&)> tweak;
        bool fires;
    };
    // The ally case rests on this shared team: Yellow's tank stands in the same place as Blue's,
    // and only its side tells them apart.
    b.colour("Red").team = tarvoss::Team::A;
    b.colour("Yellow").team = tarvoss::Team::A;
    // Only an alpha of exactly 0 hides a unit; at 0.3 it is still a target. Each case changes one
    // thing about a tank 100 px away, well inside the reach of 400, so distance never decides the
    // result.
    const Case cases[] = {
        {"an enemy", "Blue", [](Unit&) {}, true},
        {"hidden by the fog", "Blue", [](Unit& t) { t.alpha() = 0; }, false},
        {"faint but seen", "Blue", [](Unit& t) { t.alpha() = 0.3f; }, true},
        {"a wreck", "Blue", [](Unit& t) { t.lives = 0; }, false},
        {"an ally", "Yellow", [](Unit&) {}, false},
        {"own", "Red", [](Unit&) {}, false},
    };
    for (const Case& c : cases) {
        Unit& s = place("Tank01", "Red", 1000, 1000);
        Unit& t = place("Tank02", c.colour, 1100, 1000);
        c.tweak(t);
        EXPECT_EQ(tarvoss::canAttack(g, s, t), c.fires) << c.name;
    }
}

TEST_F(ComputerFire, RepairTargetsAreDamagedFriendsWithin360) {
    struct Case {
        const char* name;
        const char* type;
        float dx;
        std::function<void(Unit&)> tweak;
        bool repairs;
    };
    // One life short of full is the least damage there can be, so these cases also show that no
    // larger loss is needed before a repair.
    const auto hurt = [](Unit& t) { t.lives = t.livesinitial - 1; };
    // The limit of 360 is inclusive. A wreck counts as damaged even with lives below zero, but not
    // once removeN is 3. Walls and gunners are refused although they are hurt and near.
    const Case cases[] = {
        {"damaged at 360", "Tank02", 360, hurt, true},
        {"damaged at 361", "Tank02", 361, hurt, false},
        {"unhurt", "Tank02", 100, [](Unit&) {}, false},
        {"a wreck on the field", "Tank01", 100, [](Unit& t) { t.lives = -2; }, true},
        {"a wreck about to be cleared", "Tank01", 100, [](Unit& t) { t.lives = -2; t.removeN = 3; }, false},
        {"a damaged wall", "Wall", 100, hurt, false},
        {"a damaged gunner", "Tank17", 100, hurt, false},
    };
    for (const Case& c : cases) {
        Unit& s = place("Tank10", "Red", 1000, 1000);
        Unit& t = place(c.type, "Red", 1000 + c.dx, 1000);
        c.tweak(t);
        EXPECT_EQ(tarvoss::canRepair(g, s, t), c.repairs) << c.name;
    }
    // Damaged and 100 px away, this tank meets the other conditions for a repair, so only its
    // colour can make canRepair refuse it.
    Unit& enemy = place("Tank02", "Blue", 1100, 1000);
    enemy.lives = 1;
    EXPECT_FALSE(tarvoss::canRepair(g, place("Tank10", "Red", 1000, 1000), enemy)) << "an enemy";
}

// --- shells ---------------------------------------------------------------------------------

TEST_F(ComputerFire, AUnitFiresItsShotsAtTheFirstValidTargetInListOrder) {
    // Targets close by and broad: a shell born inside its turning shooter is shoved out sideways.
    struct Case {
        const char* name;
        const char* first;  // to the right, listed before the second target below; both in reach
        float firstDx;
        const char* second;
        float secondDy;
        int firstLivesAfter;
        int secondLivesAfter;
    };
    // List order decides, not distance: in the first case the Tank02 is nearer, 100 against 150,
    // yet the Base listed before it takes both shots and falls from 9 to 3. In the second case the
    // Tank01 drops from 2 to -1, which shows that lives are not held at zero, and the next scan
    // passes over it to the Base.
    const Case cases[] = {
        {"both shots at the first target", "Base", 150, "Tank02", 100, 9 - 3 - 3, 8},
        {"the first shot kills it: the second goes to the next", "Tank01", 120, "Base", 150, 2 - 3, 9 - 3},
    };
    for (const Case& c : cases) {
        // A fresh battle for each case: the ids, the money and the counts of printed lines below
        // all assume that nothing has happened before.
        SetUp();
        SCOPED_TRACE(c.name);
        Unit& mammoth = steady(place("Tank03", "Red", 1000, 1000));  // 2 shots, damage 3
        // The order of these calls is the order of the list. The shooter gets id 1 and the first
        // target id 2, which the printed line below expects.
        Unit& first = place(c.first, "Blue", 1000 + c.firstDx, 1000);
        Unit& second = place(c.second, "Blue", 1000, 1000 + c.secondDy);
        place("Tank02", "Blue", 3000, 3000);  // Blue stays in the battle

        tarvoss::computerShoot(g);
        // Checked before the clock moves: computerShoot itself makes the first scan and picks the
        // pair.
        EXPECT_TRUE(printed("TankId(f) = 1, TankId(t) = 2, TankType(f) = Tank03, TankType(t) = " +
                            std::string(c.first)));
        ASSERT_TRUE(firingEnds());
        EXPECT_EQ(first.lives, c.firstLivesAfter);
        EXPECT_EQ(second.lives, c.secondLivesAfter);
        EXPECT_EQ(mammoth.shots, 0);
        EXPECT_EQ(mammoth.XP, 2);
        EXPECT_EQ(b.colour("Red").money, 120) << "60 a hit";
        EXPECT_EQ(b.colour("Blue").money, 0);
        // Two scans fire one shot each, and a third finds the shots spent and ends the firing.
        EXPECT_EQ(timesPrinted("Attack started"), 3);
    }
}

TEST_F(ComputerFire, AShellCarriesACaptionAndEndsWithItsHandlers) {
    Unit& mammoth = steady(place("Tank03", "Red", 1000, 1000));
    // With a single shot there is one shell to follow, and the listener and tracer counts below
    // stay exact.
    mammoth.shots = 1;
    Unit& target = place("Tank01", "Blue", 1120, 1000);
    // The shell kills the other Blue tank. Without this one the battle would be won, and a won
    // battle stops without the attackEnded line that firingEnds waits for.
    place("Tank02", "Blue", 3000, 3000);
    const auto& stage = game.pf().display.stage();
    // Counted before the shot, so that the shell's own frame listener shows as exactly one more
    // while it flies and as none once it is gone.
    const std::size_t frames = game.pf().clock.frameListeners();

    tarvoss::computerShoot(g);
    EXPECT_TRUE(printed("bullet shot by Tank03 aimed at Tank01"));
    EXPECT_EQ(game.pf().clock.frameListeners(), frames + 1);
    // Rotation is in degrees clockwise from straight up: a target to the right gives 90, one above
    // 0 and one below 180, as the other tests here show.
    EXPECT_FLOAT_EQ(mammoth.rotation(), 90) << "it turns to face its target";
    const tv::Text* caption = nullptr;
    for (const auto& obj : stage.children())
        if (obj->name == "unitTxt") caption = dynamic_cast<const tv::Text*>(obj.get());
    ASSERT_TRUE(caption);
    // The digits of the two types, shooter first: Tank03 firing at Tank01 gives 03x01.
    EXPECT_EQ(caption->text(), "03x01");
    EXPECT_GT(caption->x, 854 / 2) << "lower right";
    EXPECT_GT(caption->y, 480 / 2);

    ASSERT_TRUE(firingEnds());
    EXPECT_LE(target.lives, 0);
    EXPECT_EQ(target.killedBy, "Red");
    EXPECT_TRUE(printed("Bullet Removed"));
    EXPECT_EQ(game.pf().clock.frameListeners(), frames);
    EXPECT_TRUE(std::none_of(stage.children().begin(), stage.children().end(),
                             [](const auto& obj) { return obj->name == "unitTxt"; }));
    // traceN is one past the last tracer, and tracers are numbered from 1, so 2 stands for a
    // single tracer.
    EXPECT_EQ(b.traceN, 2) << "one tracer, for the hit";
    EXPECT_EQ(timesPrinted("Attack started"), 2);
}

TEST_F(ComputerFire, ADecoyDoesNoDamageButEarnsAndLearns) {
    Unit& decoy = steady(place("Tank07", "Red", 1000, 1000));  // damage 0
    Unit& target = place("Tank02", "Blue", 1160, 1000);
    ASSERT_TRUE(fireAll());
    EXPECT_EQ(target.lives, 8);
    // The money proves that the shell landed. XP would not, because a shot that misses earns it as
    // well.
    EXPECT_EQ(b.colour("Red").money, 60);
    EXPECT_EQ(decoy.XP, 1);
}

TEST_F(ComputerFire, TreesAndWaterStopAShellWithoutHarm) {
    struct Case {
        const char* name;
        std::function<void(tarvoss::Game&)> between;
    };
    // Each obstacle stands halfway between the gun at 1000 and the target at 1350. The scan does
    // not look for a clear path, so the gun fires all the same.
    const Case cases[] = {
        {"water", [](tarvoss::Game& g) { tarvoss::placeWater(g, 1175, 1000, 0); }},
        {"a rock", [](tarvoss::Game& g) { tarvoss::placeTree(g, "Rocks1.png", 1175, 1000, 0); }},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        Unit& gun = steady(place("Tank04", "Red", 1000, 1000));  // a heavy, long shell
        c.between(g);
        Unit& target = place("Tank02", "Blue", 1350, 1000);  // unhindered, the shell would pass it
        ASSERT_TRUE(fireAll());
        EXPECT_EQ(target.lives, 8);
        // A hit on an enemy pays 60, so no money means that the shell never touched the target
        // behind the obstacle.
        EXPECT_EQ(b.colour("Red").money, 0);
        EXPECT_EQ(gun.XP, 1) << "a shot fired learns, hit or miss";
        EXPECT_EQ(b.traceN, 2) << "one tracer";
    }
}

TEST_F(ComputerFire, OwnUnitsAndWrecksInTheWayTakeNoHarm) {
    struct Case {
        const char* name;
        const char* colour;
        int lives;
    };
    const Case cases[] = {{"an own tank", "Red", 8}, {"a wreck", "Blue", 0}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        steady(place("Tank04", "Red", 1000, 1000));
        Unit& between = place("Tank02", c.colour, 1150, 1000);
        // Set after placing, since a new Tank02 starts with 8 lives. At 0 the Blue tank is no
        // longer a valid target, so the scan passes over it and aims at the enemy behind.
        between.lives = c.lives;
        const Unit& enemy = place("Tank02", "Blue", 1350, 1000);
        ASSERT_TRUE(fireAll());
        EXPECT_EQ(between.lives, c.lives);
        // Whether the shell still reaches the enemy after touching the tank between is left open.
        // Both outcomes are accepted, as long as the money agrees: 60 if the enemy lost lives,
        // otherwise 0, so the touch itself paid nothing.
        EXPECT_EQ(b.colour("Red").money, enemy.lives < 8 ? 60 : 0) << "only a later contact with the enemy pays";
    }
}

TEST_F(ComputerFire, AShellLeavesItsShooterAsAimedPastTheTanksBesideIt) {
    // Enemies 60 px either side of the shooter, its target straight ahead: the shell goes
    // through its shooter's outline, not out of it sideways into a neighbour.
    Unit& target = place("Tank02", "Blue", 1000, 800);
    // All three enemies are within the reach of 400. The one straight ahead is chosen because it
    // was placed, and so listed, before the two at the sides.
    Unit& shooter = steady(place("Tank01", "Red", 1000, 1000));
    Unit& left = place("Tank01", "Blue", 940, 1000);
    Unit& right = place("Tank01", "Blue", 1060, 1000);
    tarvoss::computerShoot(g);
    ASSERT_TRUE(firingEnds());
    EXPECT_TRUE(printed("bullet shot by Tank01 aimed at Tank02"));
    // Down 2 from the 8 lives of a fresh Tank02, while each neighbour keeps the 2 lives it began
    // with.
    EXPECT_EQ(target.lives, 6);
    EXPECT_EQ(left.lives, 2);
    EXPECT_EQ(right.lives, 2);
    EXPECT_EQ(shooter.rotation(), 0);
    EXPECT_FLOAT_EQ(shooter.x(), 1000) << "its own shell never shoves it";
    EXPECT_FLOAT_EQ(shooter.y(), 1000);
}

TEST_F(ComputerFire, AShellThatWouldNeverRestStillEnds) {
    Unit& gun = steady(place("Tank04", "Red", 1700, 1700));
    gun.range = 12;  // damping 8 - 12: the shell gathers speed
    place("Tank02", "Blue", 1700, 1300);
    // The shell is never slowed to a stop, so only the time limit on a shot can remove it. The
    // extra second leaves room for the scan that follows and prints attackEnded.
    ASSERT_TRUE(fireAll(tarvoss::kShotTimeLimitMs + 1000));
    EXPECT_TRUE(printed("Bullet Removed"));
}

// --- the repair shell -----------------------------------------------------------------------

TEST_F(ComputerFire, ARepairShellRevivesAWreckAndKeepsItsKillCredit) {
    Unit& repairer = place("Tank10", "Red", 1000, 1000);
    // Lying across the shell's way.
    Unit& wreck = tarvoss::placeUnit(g, "Tank02", "Red", 1000, 1079, 90);
    // Two below zero, so the repair has to lift the wreck through zero to bring it back: it gains
    // 5 and ends at 3.
    wreck.lives = -2;
    wreck.killedBy = "Blue";
    place("Tank02", "Blue", 3000, 3000);
    ASSERT_TRUE(fireAll());
    EXPECT_TRUE(printed("USING REPAIR TANK"));
    EXPECT_EQ(wreck.lives, 3);
    EXPECT_EQ(wreck.killedBy, "Blue");
    EXPECT_EQ(repairer.shots, 0);
    // Unlike an attack, a repair brings neither XP nor money, even when it succeeds.
    EXPECT_EQ(repairer.XP, 0);
    EXPECT_EQ(b.colour("Red").money, 0);
    // Exactly one tracer, found under key 1 because numbering starts there. Its colour and width
    // are what mark the shot as a repair.
    ASSERT_EQ(b.bulletTracing.size(), 1);
    EXPECT_EQ(b.bulletTracing[1]->color.r, 0) << "green";
    EXPECT_FLOAT_EQ(b.bulletTracing[1]->strokeWidth, 7);
}

TEST_F(ComputerFire, ARepairShellStopsAtFullHealth) {
    place("Tank10", "Red", 1000, 1000);
    Unit& hurt = place("Tank02", "Red", 1000, 1100);
    // A gain of 5, as for the wreck in the test above, would make 11. The result must stop at the
    // 8 lives a Tank02 starts with.
    hurt.lives = 6;
    hurt.killedBy = "Blue";
    place("Tank02", "Blue", 3000, 3000);
    ASSERT_TRUE(fireAll());
    EXPECT_EQ(hurt.lives, 8);
    EXPECT_EQ(hurt.killedBy, "Blue") << "the computer's cap leaves the credit alone";
}

TEST_F(ComputerFire, ADamagedRepairTankFirstInTheListTargetsItself) {
    Unit& repairer = place("Tank10", "Red", 1000, 1000);
    // The damage makes the repair tank a valid target for its own scan. Being first in the list,
    // it is found before the friend, which is also hurt and in reach at 250 px.
    repairer.lives = 1;
    Unit& friendUnit = place("Tank02", "Red", 1000, 1250);
    friendUnit.lives = 4;
    place("Tank02", "Blue", 3000, 3000);
    ASSERT_TRUE(fireAll());
    EXPECT_EQ(timesPrinted("USING REPAIR TANK"), 1);
    ASSERT_EQ(b.bulletTracing.size(), 1);
    const auto& tracer = *b.bulletTracing[1];
    // The tracer runs from where the shell began to where it ended. A shell sent to the friend
    // would have had about 250 px to cover, so a length under 60 shows that it was not aimed
    // there.
    EXPECT_LT(std::hypot(tracer.points[1].x - tracer.points[0].x, tracer.points[1].y - tracer.points[0].y), 60)
        << "aimed at itself, the shell only left its body";
    EXPECT_EQ(repairer.lives, 1);
    EXPECT_EQ(repairer.shots, 0) << "the shot is spent";
    EXPECT_EQ(friendUnit.lives, 4);
}

// --- area shots -----------------------------------------------------------------------------

TEST_F(ComputerFire, AreaShotsStrikeTheirBoxesWithTheComputersExceptions) {
    struct Case {
        const char* name;
        const char* shooter;
        float targetDx;
        std::function<void(Unit& shooter)> tweak;
        int shooterLoss;  // of the shooter's own lives
        int neighbourLoss;  // of a Red rhino on the target's spot
        int gunnerLoss;     // of a Blue air gunner on the target's spot
    };
    const Case cases[] = {
        // Death head: damage 6; the inner box spares it, the outer takes 6 - 2.
        {"death head close by", "Tank14", 100, [](Unit&) {}, 4, 6, 6},
        {"death head far off", "Tank14", 400, [](Unit&) {}, 0, 6, 6},
        // V2 launcher: damage 4, its box strikes the air gunner as well as its own side.
        {"rockets", "Tank12", 300, [](Unit&) {}, 0, 4, 4},
        // Standing in its own rocket box, it takes the full blow: only the death head and the
        // gunner are spared down to a glancing one.
        {"rockets at point blank", "Tank12", 30, [](Unit&) {}, 4, 4, 4},
        // Air gunner, levelled to damage 4: close to its target it takes 4 - 2 itself.
        {"gunner at point blank", "Tank17", 30, [](Unit& s) { s.damage = 4; }, 2, 4, 0},  // Blue's gunner away
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        Unit& s = steady(place(c.shooter, "Red", 1000, 1000));
        // Applied before the lives are set, so a case may change the damage but not the 20 lives
        // from which the losses are counted.
        c.tweak(s);
        // Full health is raised along with the lives, here and below. Twenty is more than the
        // heaviest blow of 6, so each loss can be read in full and nobody dies.
        s.lives = s.livesinitial = 20;
        Unit& target = place("Tank02", "Blue", 1000 + c.targetDx, 1000);
        target.lives = target.livesinitial = 20;
        // A unit of the shooter's own side on the very spot of the target: the blow falls on
        // everything in the box, friend or enemy.
        Unit& neighbour = place("Tank01", "Red", 1000 + c.targetDx, 1000);
        neighbour.lives = neighbour.livesinitial = 20;
        Unit& gunner = place("Tank17", "Blue", 1000 + c.targetDx, 1000);
        gunner.lives = gunner.livesinitial = 20;
        // The shooter is a plain character pointer, so it is compared as a std::string; comparing
        // the pointer with a literal would compare addresses.
        if (c.shooter == std::string("Tank17")) gunner.x() = 3000;  // the gunner is busy elsewhere

        // The clock is not advanced, so the checks see just the first shot: an area shot strikes
        // within this call, and the next scan has yet to come.
        tarvoss::computerShoot(g);
        EXPECT_EQ(20 - s.lives, c.shooterLoss);
        EXPECT_EQ(20 - neighbour.lives, c.neighbourLoss);
        EXPECT_EQ(20 - gunner.lives, c.gunnerLoss);
        EXPECT_EQ(s.XP, 1);
        EXPECT_EQ(s.shots, s.shotsreset - 1);
        EXPECT_EQ(b.colour("Red").money, 0) << "area shots earn nothing";
        EXPECT_EQ(b.traceN, 2);
        EXPECT_FALSE(printed("Bullet Removed")) << "no shell flies";
    }
}

TEST_F(ComputerFire, AnAntiAirTankHoldsFireUntilAGunnerComes) {
    Unit& antiAir = steady(place("Tank18", "Red", 1000, 1000));
    Unit& tank = place("Tank01", "Blue", 1100, 1000);
    tarvoss::computerShoot(g);
    const auto& lines = game.pf().console.lines();
    const auto ended = std::find(lines.begin(), lines.end(), "attackEnded");
    // Must hold before the entry in front of it is read, since an end iterator would make that
    // lookup and the search after it meaningless.
    ASSERT_NE(ended, lines.end());
    EXPECT_EQ(*(ended - 1), "Attack started") << "nothing was fired";
    EXPECT_NE(std::find(ended, lines.end(), "Move"), lines.end()) << "the movement step follows";
    EXPECT_EQ(antiAir.shots, antiAir.shotsreset);

    Unit& gunner = place("Tank17", "Blue", 1000, 1200);
    const int gunnerLives = gunner.lives;
    // The tank is listed before the gunner and is nearer, but it is still no target. The strike
    // lands within the call, with no time for a shell to fly.
    tarvoss::computerShoot(g);
    EXPECT_EQ(gunner.lives, gunnerLives - 2);
    EXPECT_EQ(tank.lives, 2);
    EXPECT_FLOAT_EQ(antiAir.rotation(), 180) << "facing the gunner below it";
}

TEST_F(ComputerFire, UnseenEnemiesAreSkippedButBasesAlwaysShow) {
    b.FogOfWarFlag = 1;
    Unit& gun = steady(place("Tank04", "Red", 1000, 1000));  // vision 7, reach 800
    // Listed before the base and 500 px away, it is within the gun's reach of 800 and would be
    // chosen if it could be seen.
    Unit& ghost = place("Tank05", "Blue", 1500, 1000);     // stealth 2: hidden beyond 455
    Unit& base = place("Base", "Blue", 1000, 1700);
    tarvoss::fogOfWar(g);
    // A precondition: if the fog left this tank visible, the choice of the base would prove
    // nothing.
    ASSERT_EQ(ghost.alpha(), 0);
    tarvoss::computerShoot(g);
    EXPECT_TRUE(printed("TankId(f) = " + std::to_string(gun.id) + ", TankId(t) = " + std::to_string(base.id) +
                        ", TankType(f) = Tank04, TankType(t) = Base"));
    EXPECT_TRUE(printed("bullet shot by Tank04 aimed at Base"));
}

// --- the chain --------------------------------------------------------------------------------

TEST_F(ComputerFire, TheNextShotWaits100MsAfterTheLast) {
    Unit& gunner = steady(place("Tank17", "Red", 1000, 1000));  // 3 shots
    place("Tank02", "Blue", 1200, 1000);
    tarvoss::computerShoot(g);
    EXPECT_EQ(gunner.shots, 2);
    // The single pending timer is the wait before the next scan.
    EXPECT_EQ(b.myTimers.size(), 1);
    // 80 ms is short of the wait of 100 and 80 + 40 = 120 is past it, so the second shot must fall
    // between the two checks.
    game.advance(80);
    EXPECT_EQ(gunner.shots, 2);
    game.advance(40);
    EXPECT_EQ(gunner.shots, 1);
}

TEST_F(ComputerFire, AWonBattleStopsTheFiringWithoutEndingTheTurn) {
    Unit& mammoth = steady(place("Tank03", "Red", 1000, 1000));
    Unit& last = place("Tank01", "Blue", 1120, 1000);  // the last Blue unit
    tarvoss::computerShoot(g);
    // firingEnds cannot be used here, since its line never comes. Five seconds leave ample time
    // for the kill and for a further scan, if one were still due.
    game.advance(5000);
    EXPECT_LE(last.lives, 0);
    EXPECT_EQ(timesPrinted("Attack started"), 1);
    EXPECT_FALSE(printed("attackEnded"));
    // The first shot does 3 damage to a tank with 2 lives and wins the battle, so the second of
    // the two shots stays unspent.
    EXPECT_EQ(mammoth.shots, 1);
    EXPECT_EQ(b.WhoseTurn, tarvoss::Colour::Red);
}

}  // namespace
