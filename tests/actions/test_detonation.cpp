// SPDX-License-Identifier: GPL-3.0-or-later
// The kamikaze's detonation and the deployment of towers, by a tap in fire mode.
#include "actions/BattleFixture.h"
#include "screens/MainMenu.h"
#include "battle/model/Catalogue.h"
#include "battle/input/UnitGestures.h"
#include "battle/turns/BattleOpening.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "support/HeadlessGame.h"

using tarvoss::Unit;

namespace {

// Taps units in fire mode through tankShoot3, which either blows up a kamikaze or turns a mobile
// tower into a deployed one. The tests on this fixture call the handler directly on hand-placed
// units and then read the records, the pay, the sounds and the pictures on the world layer.
// DeployInBattle repeats the deployment in a running turn, where touches go through the real
// handler set and the handlers have to match the records afterwards.
class Detonation : public actions_test::BattleFixture {
protected:
    // A tap in fire mode: the handler acts on the first event it gets.
    bool tapInFireMode(Unit& u, float dx = 0, float dy = 0) {
        // Set anew for each tap, because a tap, even one that neither blasts nor deploys, puts the
        // mode back to 0.
        g.battle.armed = 1;
        return tarvoss::tankShoot3(g, u, touchAt(tv::TouchPhase::Began, u.x() + dx, u.y() + dy));
    }

    int redMoney() { return g.battle.colour("Red").money; }

    const tv::DisplayObject* onWorld(const std::string& file) const {
        for (const auto& obj : g.battle.GameObjects->children()) {
            if (auto* img = dynamic_cast<const tv::Image*>(obj.get()); img && img->file == file) return img;
            if (auto* spr = dynamic_cast<const tv::Sprite*>(obj.get()); spr && spr->sheet.file == file) return spr;
        }
        return nullptr;
    }

    std::string soundFile(tv::SoundId id) { return g.pf.audio.fileOf(id); }
    bool played(tv::SoundId id, int channel) {
        // Looks through the whole log, so it tells that the sound was played at some time on that
        // channel, not that it was the last.
        for (const auto& p : g.pf.audio.played())
            if (p.file == soundFile(id) && p.channel == channel) return true;
        return false;
    }
};

}  // namespace

TEST_F(Detonation, TheKamikazeStrikesTwoSquaresAndPaysForSurvivors) {
    Unit& kamikaze = place("Tank16", "Red", 1000, 1000);  // damage 8, 1 life
    kamikaze.critical = 0;
    struct Case {
        const char* type;
        const char* colour;
        float dx, dy;
        int livesAfter;
        const char* killedBy;
    };
    // Within 130 on both axes the full 8 lands; beyond that and up to 210 it is 6. A Tank02 with 8
    // lives thus ends at 0 inside, at 2 in the ring and at 8 from 211 on, and 0 already counts as
    // destroyed.
    const Case cases[] = {
        {"Tank01", "Blue", 100, 0, -6, "Red"},    // RHINOs 100 away: destroyed, no reward
        {"Tank01", "Blue", 0, 100, -6, "Red"},
        {"Tank02", "Blue", -100, -100, 0, "Red"},  // HEAVY ARMOUR left at 0: destroyed
        {"Tank03", "Blue", 180, -180, 1, "None"},  // MAMMOTH 180 away: 7 - 6, pays 50
        {"Tank01", "Red", 0, -90, -6, "Red"},      // an own unit, credited to its own colour
        {"Base", "Blue", -130, 130, 1, "None"},    // inner corner: a survivor pays 100
        {"Tank02", "Blue", 131, 0, 2, "None"},     // just outside the inner square: pays 50
        {"Tank02", "Blue", 210, 210, 2, "None"},   // outer corner: pays 50
        {"Tank02", "Blue", 211, 0, 8, "None"},     // out of reach
    };
    std::vector<Unit*> units;
    for (const Case& k : cases) units.push_back(&place(k.type, k.colour, 1000 + k.dx, 1000 + k.dy));
    const int money = redMoney();
    EXPECT_TRUE(tapInFireMode(kamikaze));

    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->lives, cases[i].livesAfter) << i << " " << cases[i].type;
        EXPECT_EQ(units[i]->killedBy, cases[i].killedBy) << i << " " << cases[i].type;
        EXPECT_EQ(units[i]->XP, 0);
    }
    // In the order of the rows: the Tank03, the base, then the two Tank02 in the ring.
    EXPECT_EQ(redMoney() - money, 50 + 100 + 50 + 50);
    EXPECT_EQ(kamikaze.lives, -7) << "it lies in its own inner square";
    EXPECT_EQ(kamikaze.killedBy, "Red");
    EXPECT_EQ(kamikaze.shots, 1) << "its shot is not spent";
    EXPECT_EQ(kamikaze.XP, 0);
    EXPECT_EQ(g.battle.armed, 0);
    EXPECT_EQ(kamikaze.damageObj, "Flames") << "the effects pass ran";
}

TEST_F(Detonation, TheBlastShowsAtTheKamikazeAndTheCraterWhereItWasTouched) {
    Unit& kamikaze = place("Tank16", "Red", 1000, 1000);
    place("Tank01", "Blue", 3000, 3000);
    // Touched 12 right of and 8 above the centre, so the crater is due at (1012, 992) while the
    // explosion stays at (1000, 1000).
    EXPECT_TRUE(tapInFireMode(kamikaze, 12, -8));
    EXPECT_TRUE(played(g.sounds.sndExplosion6, 1));
    const tv::DisplayObject* boom = onWorld("spriteExplosion3.png");
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->x, 1000);
    EXPECT_FLOAT_EQ(boom->y, 1000);
    advance(550);
    EXPECT_EQ(onWorld("spriteExplosion3.png"), nullptr);
    const tv::DisplayObject* crater = onWorld("Crater.png");
    ASSERT_NE(crater, nullptr);
    EXPECT_FLOAT_EQ(crater->x, 1012);
    EXPECT_FLOAT_EQ(crater->y, 992);
    EXPECT_GE(crater->xScale, 1.4f - 1e-4f);
}

TEST_F(Detonation, AWreckOrASpentKamikazeOnlyReturnsToMoveMode) {
    struct Case {
        const char* type;
        int lives, shots;
    };
    // A destroyed kamikaze, a live one without shots and a destroyed mobile tower.
    for (const Case k : {Case{"Tank16", 0, 1}, Case{"Tank16", 1, 0}, Case{"Tank11_ini", 0, 0}}) {
        SCOPED_TRACE(k.type);
        SetUp();
        Unit& u = place(k.type, "Red", 1000, 1000);
        // 50 away, well inside the inner square, so a blast would take its 8 lives to 0.
        Unit& near = place("Tank02", "Blue", 1050, 1000);
        u.lives = k.lives;
        u.shots = k.shots;
        const int records = g.battle.tankObjects.size();
        const auto sounds = g.pf.audio.played().size();
        EXPECT_TRUE(tapInFireMode(u));
        EXPECT_EQ(g.battle.armed, 0);
        EXPECT_EQ(near.lives, 8);
        EXPECT_EQ(g.battle.tankObjects.size(), records);
        EXPECT_EQ(u.type, k.type);
        EXPECT_EQ(g.pf.audio.played().size(), sounds) << "no blast, no deployment";
        if (k.lives <= 0) {
            EXPECT_EQ(u.damageObj, "Flames") << "the effects pass still ran";
        }
    }
}

TEST_F(Detonation, ADeployedTowerIsANewStaticRecordAtTheEnd) {
    struct Case {
        const char* mobile;
        const char* spent;
        const char* deployed;
        const char* picture;
        int livesinitial, shotsreset;
    };
    const Case cases[] = {
        {"Tank11_ini", "Tank11_done", "Tank11", "Tank11x_Red.png", 10, 3},
        {"Tank15_ini", "Tank15_done", "Tank15", "Tank15x_Red.png", 8, 1},
        {"Tank19_ini", "Tank19_done", "Tank19", "Tank19x_Red.png", 8, 2},
    };
    // Seven units of both colours come first, so the mobiles get ids 8 to 10 and each new record
    // must go behind all of them, not next to its own mobile.
    for (int i = 0; i < 7; ++i) place("Tank01", i % 2 ? "Blue" : "Red", 300 + 200.0f * i, 300);
    std::vector<Unit*> mobiles;
    for (int i = 0; i < 3; ++i) {
        Unit& m = place(cases[i].mobile, "Red", 800 + 600.0f * i, 1500);
        m.rotation() = 30.0f * (i + 1);
        // Below the initial lives of all three types, so carried damage can be told from a full
        // tower and brings smoke.
        m.lives = 6;  // damaged while mobile
        m.XP = 2;
        mobiles.push_back(&m);
    }
    ASSERT_EQ(g.battle.tankObjects.size(), 10);

    for (int i = 0; i < 3; ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.mobile);
        Unit& m = *mobiles[i];
        const int mobileId = m.id;
        EXPECT_TRUE(tapInFireMode(m));
        EXPECT_TRUE(played(g.sounds.sndGunCock, 1));

        ASSERT_EQ(g.battle.tankObjects.size(), 11 + i);
        EXPECT_EQ(&*g.battle.tankObjects[mobileId], &m) << "the spent record keeps its place";
        EXPECT_EQ(m.type, k.spent);
        // The spent record is moved off the field and left at 0 lives with no killer, so no colour
        // is credited for it.
        EXPECT_FLOAT_EQ(m.x(), -1000);
        EXPECT_EQ(m.lives, 0);
        EXPECT_EQ(m.killedBy, "None");
        EXPECT_NE(m.damageObj, "Flames") << "a spent record never burns";

        Unit& t = *g.battle.tankObjects.back();
        // The container is indexed by id, counted from 1: with ten records the first deployment
        // gets id 11 and leaves tankId at 12.
        EXPECT_EQ(t.id, 11 + i);
        EXPECT_EQ(g.battle.tankId, 12 + i);
        EXPECT_EQ(t.type, k.deployed);
        EXPECT_EQ(t.colour, tarvoss::Colour::Red);
        EXPECT_FLOAT_EQ(t.x(), 800 + 600.0f * i);
        EXPECT_FLOAT_EQ(t.y(), 1500);
        EXPECT_FLOAT_EQ(t.rotation(), 30.0f * (i + 1));
        EXPECT_EQ(t.lives, 6) << "damage carries over";
        EXPECT_EQ(t.livesinitial, k.livesinitial);
        EXPECT_EQ(t.XP, 0) << "the definer's fresh values";
        EXPECT_EQ(t.damageObj, "Smoke") << "a damaged tower smokes at once";
        EXPECT_EQ(t.moves, 0);
        EXPECT_EQ(t.reset, 0);
        EXPECT_EQ(t.shots, 0) << "it cannot fire in the turn it is deployed";
        EXPECT_EQ(t.shotsreset, k.shotsreset);
        const auto* image = dynamic_cast<const tv::Image*>(t.view.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->file, k.picture);
        ASSERT_NE(t.view->body(), nullptr);
        EXPECT_EQ(t.view->body()->kindOf(), tv::BodyKind::Static);
        EXPECT_EQ(g.battle.armed, 0);
    }

    // Nothing pushes a deployed tower.
    Unit& tower = *g.battle.tankObjects[11];
    // A force on both axes, given 500 ms to act, has no effect on a static body; the first tower
    // must still be at (800, 1500).
    tower.view->body()->applyForce({50000, 50000}, {tower.x(), tower.y()});
    advance(500);
    EXPECT_FLOAT_EQ(tower.x(), 800);
    EXPECT_FLOAT_EQ(tower.y(), 1500);
}

// Deployment in a running human turn, through the real handler set.
class DeployInBattle : public ::testing::Test {
protected:
    // openHumanDuel runs the full opening, so the units get their touch handlers as in play. The
    // three units take ids 1 to 3, and the tower is number 2.
    void SetUp() override {
        actions_test::openHumanDuel(game, [this](tarvoss::Game&) {
            tarvoss::placeUnit(g, "Tank01", "Red", 1500, 1500);
            tower = &tarvoss::placeUnit(g, "Tank11_ini", "Red", 1700, 1500);
            tarvoss::placeUnit(g, "Tank02", "Blue", 2500, 2500);
        });
    }

    // When a command fails the assertion ends only this helper; the calling test is marked as
    // failed but goes on.
    void run(const std::string& commands) { ASSERT_TRUE(game.script(commands)) << game.error(); }

    int unitsWithHandlers() {
        int n = 0;
        for (const auto& u : g.battle.tankObjects)
            if (u->view->onTouch) ++n;
        return n;
    }

    void tapUnit(const Unit& u) {
        // The tap command needs screen points, which differ from world points by zoom and camera.
        const tv::Vec2 p = tarvoss::screenPoint(g, u.x(), u.y());
        run("tapat " + std::to_string(p.x) + " " + std::to_string(p.y));
    }

    // Declared before g, which is initialised from it.
    testing_support::HeadlessGame game;
    tarvoss::Game& g = game.g();
    Unit* tower = nullptr;
};

TEST_F(DeployInBattle, TheHandlerSetIsRebuiltWithOneHandlerPerCommandableUnit) {
    run("tap armedButton");
    ASSERT_EQ(g.battle.armed, 1);
    // The listeners that belong to no unit. This number must not change, while the unit handlers
    // may come and go with the records.
    const int others = g.app.activeListeners - unitsWithHandlers();
    tapUnit(*tower);

    ASSERT_EQ(g.battle.tankObjects.size(), 4);
    // Index 4 is the id of the new record, after the three placed units.
    Unit& deployed = *g.battle.tankObjects[4];
    EXPECT_EQ(deployed.type, "Tank11");
    EXPECT_EQ(g.battle.armed, 0);
    EXPECT_EQ(g.app.activeListeners - unitsWithHandlers(), others) << "no handler lost or doubled";
    // Goes over the spent record too, which must have a handler exactly when commandable says so.
    for (const auto& u : g.battle.tankObjects)
        EXPECT_EQ(static_cast<bool>(u->view->onTouch), tarvoss::commandable(g, *u)) << u->id;

    // In move mode the tower takes the touch and goes nowhere; the camera stays.
    const float camX = g.battle.cameraX, camY = g.battle.cameraY;
    run("dragunit 4 120 0\nwait 2000");
    EXPECT_FLOAT_EQ(deployed.x(), 1700);
    EXPECT_FLOAT_EQ(g.battle.cameraX, camX);
    EXPECT_FLOAT_EQ(g.battle.cameraY, camY);

    // Its shots come with the next turn.
    EXPECT_EQ(deployed.shots, 0);
    // One call is enough to bring the type's 3 shots, from the 0 it was deployed with.
    tarvoss::endTurn(g);
    EXPECT_EQ(deployed.shots, 3);
}
