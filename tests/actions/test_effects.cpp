// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/BattleFixture.h"
#include "battle/rules/Effects.h"

using actions_test::BattleFixture;
using tarvoss::Unit;

namespace {

// Matches on part of the file name, so the path prefix does not matter. A name with "heavy" in it
// is skipped, because a heavy variant ending in explosion.mp3 would otherwise pass the first test
// and be counted as the plain blast.
int explosionSounds(const tv::Platform& pf, int channel) {
    int n = 0;
    for (const auto& s : pf.audio.played())
        if (s.file.find("explosion.mp3") != std::string::npos && s.file.find("heavy") == std::string::npos &&
            s.channel == channel)
            ++n;
    return n;
}

}  // namespace

using Effects = BattleFixture;

TEST_F(Effects, ADamagedUnitSmokesThenBurnsWhenDestroyed) {
    Unit& u = place("Tank01", "Red", 1000, 1000);
    u.lives = 1;
    tarvoss::tankSmoke(g);
    ASSERT_EQ(g.battle.smoke.size(), 1);
    // smokeN is the next free index, not a count. The list starts at index 1, so after one mark it
    // holds 1 entry while smokeN is 2.
    EXPECT_EQ(g.battle.smokeN, 2);
    EXPECT_EQ(u.damageObj, "Smoke");
    EXPECT_EQ(g.battle.smoke[1].type, "Smoke");
    EXPECT_EQ(g.battle.smoke[1].id, u.id);
    const auto smoke = g.battle.smoke[1].view;
    // The smoke stands 10 px to the right of the unit at the same height, whereas the flames
    // checked below stand 20 px above it: 1000 - 20 = 980.
    EXPECT_FLOAT_EQ(smoke->x, 1010);
    EXPECT_FLOAT_EQ(smoke->y, 1000);
    EXPECT_TRUE(smoke->isPlaying());

    u.lives = 0;
    // Alpha is lowered first, so the value of 1 found later must have been set by tankSmoke and is
    // not just the starting value.
    u.alpha() = 0.5f;
    tarvoss::tankSmoke(g);
    ASSERT_EQ(g.battle.smoke.size(), 2);
    const auto& flames = g.battle.smoke[2];
    EXPECT_EQ(flames.type, "Flames");
    EXPECT_EQ(u.damageObj, "Flames");
    EXPECT_FLOAT_EQ(u.alpha(), 1) << "a wreck is drawn fully";
    EXPECT_FLOAT_EQ(flames.view->y, 980);
    EXPECT_TRUE(flames.view->isPlaying());
    EXPECT_EQ(flames.view->sequence(), "burn");

    // Marks are hidden through alpha and keep their entries: the smoke goes to 0 here, yet the
    // list still holds 2 marks at the end of the test.
    tarvoss::updateTankSmoke(g);
    EXPECT_FLOAT_EQ(smoke->alpha, 0) << "a wreck no longer smokes";
    EXPECT_FLOAT_EQ(flames.view->alpha, 1);
    EXPECT_EQ(explosionSounds(g.pf, 2), 0);
    // The two waits bracket the 300 ms delay: silent at 280 ms, heard once by 320 ms.
    advance(280);
    EXPECT_EQ(explosionSounds(g.pf, 2), 0);
    advance(40);
    EXPECT_EQ(explosionSounds(g.pf, 2), 1) << "the blast is heard 300 ms after the flames";

    tarvoss::tankSmoke(g);
    EXPECT_EQ(g.battle.smoke.size(), 2) << "one mark of each kind per unit";
}

TEST_F(Effects, ADestroyedUnitThatWasIntactGetsFlamesOnly) {
    Unit& u = place("Tank02", "Red", 1000, 1000);
    // A value below zero counts as destroyed just as 0 does. The flames take index 1, which shows
    // that no smoke was laid first.
    u.lives = -1;
    tarvoss::tankSmoke(g);
    ASSERT_EQ(g.battle.smoke.size(), 1);
    EXPECT_EQ(g.battle.smoke[1].type, "Flames");
}

TEST_F(Effects, RepairHidesTheMarksAndNewDamageShowsThemAgain) {
    Unit& u = place("Tank02", "Red", 1000, 1000);
    u.lives = 4;
    tarvoss::tankSmoke(g);
    const auto smoke = g.battle.smoke[1].view;
    // Back at the full 8 lives the unit needs no mark. tankSmoke decides which mark applies and
    // updateTankSmoke then applies visibility and position, so the two are called in that order
    // before the view is checked.
    u.lives = 8;
    tarvoss::tankSmoke(g);
    tarvoss::updateTankSmoke(g);
    EXPECT_FLOAT_EQ(smoke->alpha, 0);
    u.lives = 5;
    // The unit moves while its smoke is hidden, so the mark must take a fresh position when it
    // returns: 1200 + 10 = 1210.
    u.x() = 1200;
    tarvoss::tankSmoke(g);
    tarvoss::updateTankSmoke(g);
    EXPECT_EQ(g.battle.smoke.size(), 1) << "the same smoke comes back";
    EXPECT_FLOAT_EQ(smoke->alpha, 1);
    EXPECT_FLOAT_EQ(smoke->x, 1210) << "and follows the unit";

    // Destroyed, then revived by a repair: the flames hide and a new smoke starts.
    u.lives = 0;
    tarvoss::tankSmoke(g);
    u.lives = 3;
    tarvoss::tankSmoke(g);
    tarvoss::updateTankSmoke(g);
    // The three entries are the first smoke, the flames and a second smoke. Damage after a plain
    // repair reuses the old smoke, but damage after a destruction starts a new one.
    ASSERT_EQ(g.battle.smoke.size(), 3);
    EXPECT_EQ(g.battle.smoke[2].type, "Flames");
    EXPECT_FLOAT_EQ(g.battle.smoke[2].view->alpha, 0);
    EXPECT_EQ(g.battle.smoke[3].type, "Smoke");
    EXPECT_FLOAT_EQ(g.battle.smoke[3].view->alpha, 1);
}

TEST_F(Effects, SpentTowerRecordsNeverBurn) {
    Unit& mobile = place("Tank11", "Red", 1000, 1000);
    // The damage is set before deployment, so the smoke on the new tower shows that it carries
    // over. The old record keeps its place in tankObjects as Tank11_done and must not get a mark
    // of its own.
    mobile.lives = 6;
    Unit& tower = tarvoss::deployTower(g, mobile);
    tarvoss::tankSmoke(g);
    ASSERT_EQ(g.battle.smoke.size(), 1);
    EXPECT_EQ(g.battle.smoke[1].id, tower.id) << "the deployed tower smokes";
    EXPECT_EQ(g.battle.smoke[1].type, "Smoke");
    EXPECT_EQ(g.battle.tankObjects[1]->type, "Tank11_done");
    EXPECT_EQ(g.battle.tankObjects[1]->damageObj, "None");
}

TEST_F(Effects, AWallCracksAndFallsToRubble) {
    Unit& wall = place("Wall", "Blue", 1000, 1000);
    // A rotation other than 0 lets the later check prove that the rubble copies the wall's angle.
    wall.rotation() = 30;
    wall.lives = 3;
    tarvoss::tankSmoke(g);
    EXPECT_EQ(g.battle.smoke.size(), 0) << "walls never smoke";
    ASSERT_EQ(g.battle.crack.size(), 1);
    EXPECT_EQ(g.battle.crackN, 2);
    EXPECT_EQ(wall.damageObj, "Crack");
    EXPECT_EQ(g.battle.crack[1].id, wall.id);

    wall.lives = 0;
    tarvoss::tankSmoke(g);
    EXPECT_EQ(g.battle.smoke.size(), 0) << "walls never burn";
    advance(280);
    EXPECT_FLOAT_EQ(wall.x(), 1000);
    EXPECT_EQ(shownOnWorld("rubble.png"), 0);
    // The wall still stands here with 0 lives and its fall is pending, so a second pass could
    // start another fall. The count after the further 400 ms would then show two pieces of rubble.
    tarvoss::tankSmoke(g);  // a second pass in between brings it down only once
    advance(40);
    // The fallen wall is moved far off the field while its Unit stays usable, so references and
    // ids that point to it still work.
    EXPECT_FLOAT_EQ(wall.x(), -99999);
    ASSERT_EQ(shownOnWorld("rubble.png"), 1);
    const auto& layer = g.battle.GameObjects->children();
    // Children are ordered from back to front and the ground tiles come first. With 4 tiles they
    // fill indexes 0 to 3, and index 4 is the lowest place above them.
    const auto& rubble = layer[static_cast<std::size_t>(g.battle.Ground.size())];
    EXPECT_EQ(static_cast<const tv::Image&>(*rubble).file, "rubble.png") << "on the ground, above its tiles";
    EXPECT_FLOAT_EQ(rubble->x, 1000);
    EXPECT_FLOAT_EQ(rubble->rotation, 30);
    tarvoss::updateTankSmoke(g);
    EXPECT_FLOAT_EQ(g.battle.crack[1].view->x, -99999) << "the crack goes with its wall";
    advance(400);
    EXPECT_EQ(shownOnWorld("rubble.png"), 1);
}

TEST_F(Effects, CratersLieAboveTheGroundAndBelowEverythingElse) {
    struct Case {
        tarvoss::CraterSize size;
        float low, high;
    };
    // The scale is drawn at random within the range for the size. The ranges do not overlap, so a
    // crater of the wrong size fails the bounds.
    const Case cases[] = {{tarvoss::CraterSize::Small, 0.20f, 0.50f},
                          {tarvoss::CraterSize::Medium, 0.60f, 1.00f},
                          {tarvoss::CraterSize::Big, 1.40f, 1.70f}};
    place("Tank01", "Red", 1000, 1000);
    const std::size_t tiles = static_cast<std::size_t>(g.battle.Ground.size());
    ASSERT_GT(tiles, 0u);
    for (const Case& c : cases) {
        for (int i = 0; i < 20; ++i) {
            auto crater = tarvoss::layCrater(g, 700, 800, c.size);
            EXPECT_GE(crater->xScale, c.low - 1e-6);
            EXPECT_LE(crater->xScale, c.high + 1e-6);
            EXPECT_FLOAT_EQ(crater->xScale, crater->yScale);
            EXPECT_GE(crater->rotation, 0);
            EXPECT_LE(crater->rotation, 90);
            EXPECT_FLOAT_EQ(crater->alpha, 0.6f);
            const auto& layer = g.battle.GameObjects->children();
            // A new crater goes in directly above the tiles, and therefore beneath the tank and
            // the craters laid before it. The tile count stays the same, so this index holds for
            // all 60 craters.
            EXPECT_EQ(layer[tiles].get(), crater.get());
            for (std::size_t t = 0; t < tiles; ++t)
                EXPECT_NE(dynamic_cast<const tv::Image&>(*layer[t]).file, "Crater.png");
        }
    }
}

TEST_F(Effects, At29TracersTheOldestGoes) {
    for (int i = 1; i <= 35; ++i)
        tarvoss::addTracer(g, {0, float(i)}, {100, float(i)}, tarvoss::TracerColour::White);
    EXPECT_EQ(g.battle.traceN, 36);
    ASSERT_EQ(g.battle.bulletTracing.size(), 35);
    int shown = 0;
    for (int i = 1; i <= 35; ++i) {
        // A tracer that has been dropped keeps its entry but loses its parent, so it is no longer
        // drawn. With 35 added and 29 kept, numbers 1 to 6 are off the field and 7 to 35 remain.
        const bool onField = g.battle.bulletTracing[i]->parent() != nullptr;
        EXPECT_EQ(onField, i >= 7) << "tracer " << i;
        shown += onField;
    }
    EXPECT_EQ(shown, 29);
    const auto& last = g.battle.bulletTracing[35];
    EXPECT_NEAR(last->alpha, 50.0 / 255, 1e-6);
    EXPECT_FLOAT_EQ(last->strokeWidth, 5);
}

TEST_F(Effects, StraysAreNudgedBackAndWrecksLeftAlone) {
    // updateTankSmoke also brings strays back, so it is run on the frames of the following
    // advance, as repeated passes may be needed.
    g.pf.clock.addFrameListener([this] { tarvoss::updateTankSmoke(g); });
    Unit& gunner = place("Tank17", "Red", 20, 1000);
    Unit& low = place("Tank01", "Blue", 1000, -60);
    Unit& right = place("Tank01", "Blue", 3500, 1000);
    Unit& wreck = place("Tank01", "Blue", 20, 2000);
    wreck.lives = 0;
    advance(5000);
    EXPECT_GE(gunner.x(), 85);
    // The upper bound of 155 shows that the gunner stops soon after coming inside and is not
    // pushed on across the field.
    EXPECT_LT(gunner.x(), 85 + 2 * 35);
    EXPECT_GE(low.y(), 0);
    EXPECT_LE(right.x(), 3416);
    EXPECT_FLOAT_EQ(wreck.x(), 20);
}

TEST_F(Effects, AFallenAirGunnersRotorStopsAndALiveOneFliesOnTop) {
    Unit& fallen = place("Tank17", "Red", 1000, 1000);
    Unit& flying = place("Tank17", "Red", 1200, 1000);
    // This tank shares the flying unit's position and is placed after it, and the smoking tank
    // adds a mark. The last check thus proves that the flyer is lifted above later objects.
    place("Tank01", "Red", 1200, 1000);
    Unit& smoking = place("Tank01", "Red", 1300, 1000);
    smoking.lives = 1;
    fallen.lives = 0;
    tarvoss::tankSmoke(g);
    tarvoss::updateTankSmoke(g);
    EXPECT_FALSE(static_cast<tv::Sprite&>(*fallen.view).isPlaying());
    EXPECT_TRUE(static_cast<tv::Sprite&>(*flying.view).isPlaying());
    EXPECT_EQ(g.battle.GameObjects->children().back().get(), flying.view.get());
}

TEST_F(Effects, ExplosionsGoAndCratersComeOnTimeInTheirOwnBattleOnly) {
    int cratersLaid = 0;
    tarvoss::playExplosion(g, tarvoss::Explosion::Big, 500, 500, 500, [&] {
        tarvoss::layCrater(g, 500, 500, tarvoss::CraterSize::Big);
        ++cratersLaid;
    });
    EXPECT_EQ(shownOnWorld("spriteExplosion3.png"), 1);
    // The explosion lasts 500 ms: it is still shown at 480 and gone by 520, when the callback has
    // run once and laid the crater.
    advance(480);
    EXPECT_EQ(shownOnWorld("spriteExplosion3.png"), 1);
    advance(40);
    EXPECT_EQ(shownOnWorld("spriteExplosion3.png"), 0);
    EXPECT_EQ(cratersLaid, 1);

    tarvoss::playExplosion(g, tarvoss::Explosion::Small, 500, 500, 500, [&] { ++cratersLaid; });
    // The battle is reset while the second explosion is still pending. Waiting 600 ms passes its
    // 500 ms end, so a callback that survived the reset would raise the count to 2.
    tarvoss::resetBattle(g);
    tarvoss::newWorld(g, "Next", 3416, 3416, "Ground01.png");
    advance(600);
    EXPECT_EQ(cratersLaid, 1) << "a battle left behind lays nothing in the next";
}
