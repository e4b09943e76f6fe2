// SPDX-License-Identifier: GPL-3.0-or-later
// Area fire: the reach cap, the scatter, the four blast kinds and their boxes, and what a
// blast pays.
#include <cmath>

#include "actions/BattleFixture.h"
#include "battle/model/Catalogue.h"
#include "battle/input/UnitGestures.h"
#include "battle/rules/Movement.h"
#include "platform/Random.h"

using tarvoss::Unit;

namespace {

// Fires area weapons at hand-placed units by calling tankShoot2 directly, then checks lives, pay,
// experience, tracer, explosion, crater and fog. Random numbers scatter the shot, so a test that
// depends on the landing point first reads the coming scatter with nextScatter, works out the
// blast centre from it and fires after that. Tests that need a new battle for each case call SetUp
// again, which opens a new world inside the same HeadlessGame.
class AreaFire : public actions_test::BattleFixture {
protected:
    // The scatter the next release draws, read from a copy of the game's random source.
    tv::Vec2 nextScatter() const {
        // A copy, so peeking leaves the game's own source where it was and the shot draws the same
        // two numbers, x first and then y. Nothing may draw from the source between this call and
        // the shot, or the prediction no longer holds.
        tv::Random peek = g.pf.random;
        const int dx = peek.range(-30, 30);
        const int dy = peek.range(-30, 30);
        return {static_cast<float>(dx), static_cast<float>(dy)};
    }

    Unit& shooter(const char* type, float x = 1000, float y = 1000) {
        Unit& u = place(type, "Red", x, y);
        // Compared as a std::string because two char pointers would compare addresses, not
        // letters.
        if (type == std::string("Tank19_ini")) tarvoss::preDeployTower(g, u);
        u.critical = 0;  // exact damage
        return u;
    }

    // Fires from the unit by a drag to (dx, dy) from its centre; true if every phase was taken.
    bool fire(Unit& u, float dx, float dy) {
        // Set before each shot, since tankShoot2 refuses the touch at 0 and a fired shot can put
        // the mode back to 0.
        g.battle.armed = 1;
        return drag(tarvoss::tankShoot2, u, dx, dy);
    }

    int redMoney() { return g.battle.colour("Red").money; }

    // traceN is one past the newest tracer, so this needs a shot fired beforehand.
    const tv::Line& lastTracer() { return *g.battle.bulletTracing[g.battle.traceN - 1]; }
    tv::Vec2 tracerEnd() {
        const tv::Line& t = lastTracer();
        // A line's points are offsets from its own position: a tracer at x 1000 whose second point
        // has x 400 ends at 1400.
        return {t.x + t.points[1].x, t.y + t.points[1].y};
    }

    // Returns the first match in the layer's child order, be it a single picture or a sprite
    // sheet; null tells a test that nothing there shows the file.
    const tv::DisplayObject* onWorld(const std::string& file) const {
        for (const auto& obj : g.battle.GameObjects->children()) {
            if (auto* img = dynamic_cast<const tv::Image*>(obj.get()); img && img->file == file) return img;
            if (auto* spr = dynamic_cast<const tv::Sprite*>(obj.get()); spr && spr->sheet.file == file) return spr;
        }
        return nullptr;
    }

    std::string lastSoundFile() {
        const auto& played = g.pf.audio.played();
        return played.empty() ? "" : played.back().file;
    }
};

}  // namespace

TEST_F(AreaFire, TheV2BoxReachesNinetyByFortyAndSparesTheAirGunner) {
    Unit& v2 = shooter("Tank12");  // damage 4
    // Both calls peek at a fresh copy and so return the same pair. The aim is 400 to the right of
    // the shooter, and the blast lands at the aim plus the scatter.
    const tv::Vec2 c{1400 + nextScatter().x, 1000 + nextScatter().y};
    struct Case {
        const char* type;
        float dx, dy;
        int livesAfter;
    };
    // A hit at (-100, 50) with misses at 101 across and at 51 down sets the edge of the box at 100
    // by 50 from the centre. Damage 4 takes a Tank02 from 8 lives to 4, while the Tank17 keeps its
    // full 4.
    const Case cases[] = {
        {"Tank02", 90, -40, 4},   // inside
        {"Tank02", 90, -60, 8},   // 60 above: outside
        {"Tank02", -100, 50, 4},  // on the corner: bounds included
        {"Tank02", 101, 0, 8},
        {"Tank02", 0, 51, 8},
        {"Tank17", 0, 0, 4},  // the air gunner flies above the blast
    };
    std::vector<Unit*> targets;
    for (const Case& k : cases) targets.push_back(&place(k.type, "Blue", c.x + k.dx, c.y + k.dy));
    const int money = redMoney();
    ASSERT_TRUE(fire(v2, 400, 0));
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(targets[i]->lives, cases[i].livesAfter) << cases[i].dx << "," << cases[i].dy << " " << cases[i].type;
    EXPECT_EQ(v2.XP, 2);
    EXPECT_EQ(redMoney() - money, 100) << "two survivors";
    EXPECT_FLOAT_EQ(tracerEnd().x, c.x);
    EXPECT_FLOAT_EQ(tracerEnd().y, c.y);
}

TEST_F(AreaFire, AntiAirStrikesOnlyAirGunnersAtTheAimPoint) {
    struct Case {
        const char* shooterType;
        bool groundStruck;
    };
    // The air gunner's own guns strike every type; the anti-air units only air gunners.
    for (const Case k : {Case{"Tank18", false}, Case{"Tank19_ini", false}, Case{"Tank17", true}}) {
        SCOPED_TRACE(k.shooterType);
        // The scatter is read again after this for each shooter, because the shot before has drawn
        // from the source.
        SetUp();  // a fresh battle per shooter
        Unit& aa = shooter(k.shooterType);
        const tv::Vec2 aim{1300, 1000};
        const tv::Vec2 s = nextScatter();
        // All four stand around the plain aim, not the scattered point: 50 on an axis is struck
        // and 51 is missed.
        Unit& ground = place("Tank02", "Blue", aim.x, aim.y);
        Unit& groundEdge = place("Tank01", "Blue", aim.x + 30, aim.y - 50);
        Unit& air = place("Tank17", "Blue", aim.x + 50, aim.y - 50);
        Unit& airOut = place("Tank17", "Blue", aim.x - 51, aim.y);
        ASSERT_TRUE(fire(aa, 300, 0));
        EXPECT_EQ(ground.lives, k.groundStruck ? 6 : 8);
        EXPECT_EQ(groundEdge.lives, k.groundStruck ? 0 : 2);
        EXPECT_EQ(air.lives, 2) << "the scatter never moves this blast";
        EXPECT_EQ(airOut.lives, 4);
        const tv::DisplayObject* boom = onWorld("spriteExplosion.png");
        ASSERT_NE(boom, nullptr);
        EXPECT_FLOAT_EQ(boom->x, aim.x);
        EXPECT_FLOAT_EQ(boom->y, aim.y);
        // The tracer still runs to the scattered point.
        EXPECT_FLOAT_EQ(tracerEnd().x, aim.x + s.x);
        EXPECT_FLOAT_EQ(tracerEnd().y, aim.y + s.y);
    }
}

TEST_F(AreaFire, TheDeathHeadStrikesItselfAndGlancesTheOuterRing) {
    Unit& dh = shooter("Tank14", 1000, 1000);  // damage 6, 4 lives
    const tv::Vec2 s = nextScatter();
    // The scatter goes up to 30 on each axis, so the shooter lies between 90 and 150 left of the
    // centre and at most 30 above or below it. The inner square reaches 150, which keeps it inside
    // for any draw.
    const tv::Vec2 c{1120 + s.x, 1000 + s.y};  // fired 120 to the right: itself in the inner square
    Unit& glanced = place("Tank02", "Blue", c.x + 180, c.y);
    Unit& corner = place("Tank02", "Blue", c.x + 150, c.y - 150);
    Unit& ringCorner = place("Tank02", "Blue", c.x - 200, c.y + 200);
    Unit& outside = place("Tank02", "Blue", c.x + 201, c.y);
    Unit& ringKill = place("Tank01", "Blue", c.x, c.y + 190);
    const int money = redMoney();
    ASSERT_TRUE(fire(dh, 120, 0));

    EXPECT_EQ(dh.lives, -2) << "full damage on itself";
    EXPECT_EQ(dh.killedBy, "Red");
    EXPECT_EQ(corner.lives, 2);
    EXPECT_EQ(glanced.lives, 4) << "damage 6 - 2, no critical";
    EXPECT_EQ(ringCorner.lives, 4);
    EXPECT_EQ(outside.lives, 8);
    EXPECT_EQ(ringKill.lives, -2);
    EXPECT_EQ(ringKill.killedBy, "Red") << "a glancing blow that destroys is credited";
    EXPECT_EQ(dh.XP, 2) << "itself and the inner unit; nothing for the ring";
    EXPECT_EQ(redMoney() - money, 50) << "only the inner survivor pays";
}

TEST_F(AreaFire, OnlyUnitsLeftStandingPay) {
    // Red and Yellow share a team, so the ally shows that pay goes by colour and not by team.
    g.battle.colour("Red").team = tarvoss::Team::A;
    g.battle.colour("Yellow").team = tarvoss::Team::A;
    g.battle.colour("Yellow").player = "Human";
    Unit& behemoth = shooter("Tank13");  // damage 5, levels up at 6 XP
    const tv::Vec2 c{1400 + nextScatter().x, 1000 + nextScatter().y};
    Unit& killed = place("Tank01", "Blue", c.x, c.y);
    Unit& enemy = place("Tank02", "Blue", c.x + 50, c.y);
    Unit& ally = place("Tank02", "Yellow", c.x - 50, c.y);
    Unit& own = place("Tank02", "Red", c.x, c.y + 40);
    Unit& wreck = place("Tank02", "Blue", c.x - 90, c.y - 40);
    // Already destroyed and credited to Blue, so the test can see its lives fall further without a
    // new credit, pay or experience.
    wreck.lives = 0;
    wreck.killedBy = "Blue";
    Unit& base = place("Base", "Blue", c.x + 90, c.y + 40);
    const int money = redMoney();
    ASSERT_TRUE(fire(behemoth, 400, 0));

    // Damage 5 is taken from 2 lives here, from 8 for each live Tank02, from 0 for the wreck and
    // from 9 for the base.
    EXPECT_EQ(killed.lives, -3);
    EXPECT_EQ(killed.killedBy, "Red");
    EXPECT_EQ(enemy.lives, 3);
    EXPECT_EQ(ally.lives, 3);
    EXPECT_EQ(own.lives, 3);
    EXPECT_EQ(wreck.lives, -5);
    EXPECT_EQ(wreck.killedBy, "Blue");
    EXPECT_EQ(base.lives, 4);
    EXPECT_EQ(redMoney() - money, 150) << "the enemy, the ally and the base; not the kill, not the own unit";
    // The five are the kill, the enemy, the ally, the own unit and the base, one short of the 6 at
    // which the type levels up.
    EXPECT_EQ(behemoth.XP, 5) << "every live unit struck, the wreck not";
}

TEST_F(AreaFire, TheReachIsCutPastSevenHundred) {
    struct Case {
        const char* type;
        int levels;  // each adds 1 to range
        float dx, dy;
        float aimDx, aimDy;  // where the aim lands from the unit
    };
    // Past 700 on an axis the rows fit 500 plus 100 for each point of range: range 2 gives 700, 3
    // gives 800 and 4 gives 900. Each axis is cut by itself, so (-701, 300) becomes (-800, 300)
    // and the direction of the shot changes.
    const Case cases[] = {
        {"Tank18", 0, 700, 0, 700, 0},       // exactly 700: unchanged
        {"Tank18", 0, 701, 0, 800, 0},       // range 3 jumps to 800
        {"Tank18", 0, -701, 300, -800, 300}, // the sign kept, the other axis alone
        {"Tank18", 1, 0, 701, 0, 900},
        {"Tank12", 0, 701, -900, 700, -700},  // range 2: held at 700
        {"Tank19_ini", 0, 701, 0, 900, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.dx) + "," + std::to_string(k.dy));
        SetUp();
        Unit& u = shooter(k.type, 1500, 1500);
        u.range += k.levels;
        // The phases are sent one by one, not through fire, so that the aiming line can be read
        // between the move and the release.
        g.battle.armed = 1;
        tarvoss::tankShoot2(g, u, touchAt(tv::TouchPhase::Began, 1500, 1500));
        tarvoss::tankShoot2(g, u, touchAt(tv::TouchPhase::Moved, 1500 + k.dx, 1500 + k.dy));
        ASSERT_TRUE(g.actions.myLine);
        const tv::Line& line = *g.actions.myLine;
        EXPECT_EQ(line.color.r, 255);
        EXPECT_FLOAT_EQ(line.x + line.points[1].x, 1500 + k.aimDx);
        EXPECT_FLOAT_EQ(line.y + line.points[1].y, 1500 + k.aimDy);
        // Two rows can tell the raw release from the aim by its angle: (-701, 300) against (-800,
        // 300) and (701, -900) against (700, -700). In the others both lie in the same direction
        // from the unit.
        tarvoss::tankShoot2(g, u, touchAt(tv::TouchPhase::Ended, 1500 + k.dx, 1500 + k.dy));
        EXPECT_EQ(u.shots, u.shotsreset - 1);
        // Turned toward the raw release point, not the aim.
        EXPECT_NEAR(u.rotation(), tarvoss::FindAngle(1500, 1500, 1500 + k.dx, 1500 + k.dy), 1e-3);
    }
}

TEST_F(AreaFire, EachKindShowsItsBlastAndSpendsTheShot) {
    struct Case {
        const char* type;
        const char* sheet;
        bool onAim;        // shown on the aim point rather than the blast centre
        int craterLow;     // crater scale in hundredths; 0 for none
        int craterHigh;
        // A pointer to a member of the sound bank, so each row names its sound and the id is read
        // from the running game.
        tv::SoundId tarvoss::SoundBank::*sound;
    };
    const Case cases[] = {
        {"Tank12", "spriteExplosion2.png", false, 60, 100, &tarvoss::SoundBank::sndBlast},
        {"Tank14", "spriteExplosion3.png", false, 140, 170, &tarvoss::SoundBank::sndExplosion6},
        {"Tank18", "spriteExplosion.png", true, 0, 0, &tarvoss::SoundBank::sndHowitzer},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        SetUp();
        Unit& u = shooter(k.type);
        place("Tank01", "Blue", 3000, 3000);  // someone to fight on
        const tv::Vec2 s = nextScatter();
        const tv::Vec2 aim{1000, 1400};
        const tv::Vec2 c{aim.x + s.x, aim.y + s.y};
        const int traceN = g.battle.traceN;
        const int spins = timesPrinted("rotation started"), stops = timesPrinted("rotation stopped");
        ASSERT_TRUE(fire(u, 0, 400));  // nothing in reach

        EXPECT_EQ(u.shots, 0);
        EXPECT_EQ(g.battle.armed, 0) << "back to move mode";
        EXPECT_FLOAT_EQ(u.rotation(), 180);
        EXPECT_EQ(lastSoundFile(), g.pf.audio.fileOf(g.sounds.*k.sound));
        EXPECT_EQ(g.pf.audio.played().back().channel, 1);
        ASSERT_EQ(g.battle.traceN, traceN + 1);
        const tv::Line& tracer = lastTracer();
        EXPECT_FLOAT_EQ(tracer.strokeWidth, 5);
        EXPECT_EQ(tracer.color.r, 255) << "white";
        EXPECT_FLOAT_EQ(tracer.x, 1000);
        EXPECT_FLOAT_EQ(tracer.y, 1000);
        EXPECT_FLOAT_EQ(tracerEnd().x, c.x);
        EXPECT_FLOAT_EQ(tracerEnd().y, c.y);
        const tv::DisplayObject* boom = onWorld(k.sheet);
        ASSERT_NE(boom, nullptr);
        // The Tank18 explosion stands at the plain aim (1000, 1400) and the other two at the
        // scattered centre, where all three tracers end.
        EXPECT_FLOAT_EQ(boom->x, k.onAim ? aim.x : c.x);
        EXPECT_FLOAT_EQ(boom->y, k.onAim ? aim.y : c.y);
        EXPECT_EQ(onWorld("Crater.png"), nullptr) << "the crater follows the explosion";

        advance(550);
        EXPECT_GT(timesPrinted("rotation started"), spins) << "printed on every frame of the spin";
        EXPECT_EQ(timesPrinted("rotation stopped"), stops + 1);
        EXPECT_EQ(onWorld(k.sheet), nullptr) << "the explosion is gone after 500 ms";
        const tv::DisplayObject* crater = onWorld("Crater.png");
        if (k.craterLow == 0) {
            EXPECT_EQ(crater, nullptr);
            continue;
        }
        ASSERT_NE(crater, nullptr);
        EXPECT_FLOAT_EQ(crater->x, c.x);
        EXPECT_FLOAT_EQ(crater->y, c.y);
        // Hundredths become scales here: 60 to 100 is 0.6 to 1.0. The margin of 1e-4 allows for
        // float rounding at the ends.
        EXPECT_GE(crater->xScale, k.craterLow / 100.0f - 1e-4f);
        EXPECT_LE(crater->xScale, k.craterHigh / 100.0f + 1e-4f);
    }
}

TEST_F(AreaFire, AShortDragOrASpentUnitFiresNothing) {
    Unit& v2 = shooter("Tank12");
    Unit& near = place("Tank02", "Blue", 1030, 1030);
    v2.rotation() = 45;
    const int traceN = g.battle.traceN;
    // 39 on both axes is too short for a shot, yet each phase is taken. The unit keeps its shot,
    // its fire mode and the 45 degrees set above, which a shot would have replaced.
    EXPECT_TRUE(fire(v2, 39, -39));
    EXPECT_TRUE(printed("shot cancelled"));
    EXPECT_EQ(v2.shots, 1);
    EXPECT_EQ(g.battle.armed, 1);
    EXPECT_FLOAT_EQ(v2.rotation(), 45);

    v2.shots = 0;
    EXPECT_TRUE(fire(v2, 0, 400)) << "a spent unit still takes the touch";
    EXPECT_FALSE(v2.isFocus);
    EXPECT_EQ(g.battle.traceN, traceN);
    EXPECT_EQ(near.lives, 8);
    EXPECT_EQ(g.battle.armed, 1);
}

TEST_F(AreaFire, AReleaseWithoutADragAimsAtTheReleasePoint) {
    Unit& aa = shooter("Tank18");
    Unit& air = place("Tank17", "Blue", 1300, 1200);
    // If these entered the aim, it would fall far from the air gunner and leave it at 4 lives; the
    // release point (1300, 1200) is right on it.
    g.actions.xMovement = g.actions.yMovement = 999;  // left over from an earlier gesture
    g.battle.armed = 1;
    tarvoss::tankShoot2(g, aa, touchAt(tv::TouchPhase::Began, 1000, 1000));
    tarvoss::tankShoot2(g, aa, touchAt(tv::TouchPhase::Ended, 1300, 1200));
    EXPECT_EQ(air.lives, 2);
}

TEST_F(AreaFire, TheFogIsRecomputedAtOnce) {
    g.battle.FogOfWarFlag = 1;
    Unit& v2 = shooter("Tank12");
    Unit& unseen = place("Tank01", "Blue", 3000, 3000);
    // Made fully visible first, so that the 0 after the shot comes from the shot's own fog pass.
    // No time is advanced in between.
    unseen.alpha() = 1;
    ASSERT_TRUE(fire(v2, 400, 0));
    EXPECT_FLOAT_EQ(unseen.alpha(), 0);
    EXPECT_FALSE(unseen.isVisible());
}

TEST_F(AreaFire, OtherModesAndColoursAreNotTaken) {
    Unit& v2 = shooter("Tank12");
    Unit& enemy = place("Tank12", "Blue", 2000, 2000);
    g.battle.armed = 0;
    // Refused for the mode alone; the second touch comes in the right mode and is refused for the
    // unit's colour.
    EXPECT_FALSE(tarvoss::tankShoot2(g, v2, touchAt(tv::TouchPhase::Began, 1000, 1000)));
    g.battle.armed = 1;
    EXPECT_FALSE(tarvoss::tankShoot2(g, enemy, touchAt(tv::TouchPhase::Began, 2000, 2000)));
}
