// SPDX-License-Identifier: GPL-3.0-or-later
// Fog of war: what the colour in turn's side sees, by per-axis distance, vision and stealth.
#include "battle/rules/FogOfWar.h"

#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

// The tables below give distances from this point, so a case's dx or dy is the distance the fog
// rule measures on that axis.
constexpr float kObsX = 1500, kObsY = 1500;

// Ids follow the order of placing and start at 1: the observer is unit(1), Blue's far tank
// unit(2), Yellow's unit(3), and what a test adds comes after.
class FogTest : public BattleTest {
protected:
    // Red's observer (a RHINO, vision 5) at (1500, 1500); Blue's units far off.
    void openWithObserver(const std::string& teams = "----") {
        // The last argument, 1, turns the fog on; a battle opened without it has none, as
        // FogOffChangesNothing relies on.
        openCustom(
            "HHHN",
            [this](Game&) {
                place("Tank01", "Red", kObsX, kObsY);
                // 1800 pixels from the observer on both axes, far beyond the 650 at which a plain
                // tank disappears.
                place("Tank01", "Blue", 3300, 3300);
                place("Tank01", "Yellow", 3300, 150);
            },
            teams, 1);
    }
    // The fog is worked out again at once, so the returned unit already has its new visibility and
    // opacity without a frame being run.
    Unit& enemyAt(const char* type, float dx, float dy) {
        Unit& u = place(type, "Blue", kObsX + dx, kObsY + dy);
        tarvoss::fogOfWar(g());
        return u;
    }
};

TEST_F(FogTest, EnemyOpacityByDistance) {
    openWithObserver();
    // With vision 5 and stealth s an enemy is opaque up to 450 / s, then has alpha 1 - d / (1000 /
    // s) up to 650 / s, and is hidden beyond. The opacity jumps at the first limit: 450 gives 1,
    // while 451 would give 0.549.
    struct Case {
        const char* type;
        float dx, dy;
        bool visible;
        float alpha;
    } cases[] = {
        {"Tank01", 440, 0, true, 1},       // within 90 x 5
        {"Tank01", 450, 0, true, 1},       // the edge counts
        {"Tank01", 500, 0, true, 0.5f},    // 1 - 500 / 1000
        {"Tank01", 650, 0, true, 0.35f},   // the far edge, 130 x 5
        {"Tank01", 651, 0, false, 0},
        {"Tank01", 0, -651, false, 0},
        {"Tank01", 400, 400, true, 1},     // the larger axis, not 566
        {"Tank01", -500, 500, true, 0.5f},
        {"Tank05", 225, 0, true, 1},       // stealth 2: 90 x 5 / 2
        {"Tank05", 325, 0, true, 0.35f},   // 1 - 325 / 500
        {"Tank05", 326, 0, false, 0},
        {"Tank04", 0, 346, true, 1},       // stealth 1.3: 346 < 90 x 5 / 1.3
    };
    for (const auto& c : cases) {
        Unit& u = enemyAt(c.type, c.dx, c.dy);
        EXPECT_EQ(u.isVisible(), c.visible) << c.type << " at " << c.dx << "," << c.dy;
        EXPECT_NEAR(u.alpha(), c.alpha, 1e-4) << c.type << " at " << c.dx << "," << c.dy;
        u.x() = -1000;  // out of the way of the next case
        u.lives = 0;
    }
}

TEST_F(FogTest, BasesWrecksAndOwnUnitsAreAlwaysShown) {
    openWithObserver();
    // Base and wreck stand at least 1200 pixels from both of Red's units on one axis or the other,
    // so distance alone would hide them.
    Unit& base = place("Base", "Blue", 3000, 300);
    Unit& wreck = place("Tank02", "Blue", 300, 3000);
    wreck.lives = 0;
    Unit& ghost = place("Tank05", "Red", 3000, 1500);
    tarvoss::fogOfWar(g());
    EXPECT_TRUE(base.isVisible());
    EXPECT_FLOAT_EQ(base.alpha(), 1);
    EXPECT_TRUE(wreck.isVisible());
    EXPECT_FLOAT_EQ(wreck.alpha(), 1);
    EXPECT_TRUE(ghost.isVisible());
    EXPECT_FLOAT_EQ(ghost.alpha(), 0.7f);  // the own ghost stays see-through
    EXPECT_FALSE(unit(2).isVisible());     // Blue's far tank
}

TEST_F(FogTest, AlliesAreShownAndSeeForTheColourInTurn) {
    // The letters go by colour order, so "AA--" allies Red with Blue and leaves Yellow an enemy.
    openWithObserver("AA--");
    Unit& allyGhost = place("Tank05", "Blue", kObsX + 100, kObsY);
    // 200 pixels from Blue's tank but 1600 and 1800 from Red's observer: it can be seen through
    // the ally's eyes alone.
    Unit& spotted = place("Tank01", "Yellow", 3300 - 200, 3300);  // near Blue's far tank only
    tarvoss::fogOfWar(g());
    EXPECT_TRUE(unit(2).isVisible());  // the ally's far tank
    EXPECT_FLOAT_EQ(unit(2).alpha(), 1);
    EXPECT_FLOAT_EQ(allyGhost.alpha(), 1);  // an allied ghost near an observer is shown fully
    EXPECT_TRUE(spotted.isVisible());
    EXPECT_FALSE(unit(3).isVisible());  // Yellow's tank near nobody
}

TEST_F(FogTest, TerrainAndOreFadeByVisionAlone) {
    openWithObserver();
    // The limits differ from those for units: opaque up to 400, hidden beyond 750. Between them
    // alpha is 1 - d / 1000, so 401 gives 0.599 and 750 gives 0.25.
    struct Case {
        float dx;
        bool visible;
        float alpha;
    } cases[] = {{400, true, 1}, {401, true, 0.599f}, {750, true, 0.25f}, {751, false, 0}};
    for (const auto& c : cases) {
        // The tree is offset along x and the ore along y, so one case checks both axes.
        auto& tree = tarvoss::placeTree(g(), "Trees.png", kObsX - c.dx, kObsY, 0);
        auto& ore = tarvoss::DefineOre(g(), kObsX, kObsY + c.dx, 1000);
        tarvoss::fogOfWar(g());
        EXPECT_EQ(tree.view->isVisible, c.visible) << c.dx;
        EXPECT_NEAR(tree.view->alpha, c.alpha, 1e-4) << c.dx;
        EXPECT_EQ(ore.view->isVisible, c.visible) << c.dx;
        EXPECT_NEAR(ore.view->alpha, c.alpha, 1e-4) << c.dx;
        // Out of the observer's reach, so that the next case starts with an empty neighbourhood.
        tree.view->x = -5000;
        ore.view->x = -5000;
    }
}

TEST_F(FogTest, FogOffChangesNothing) {
    openCustom("HHNN", [this](Game&) {
        place("Tank01", "Red", 300, 300);
        place("Tank05", "Blue", 3000, 3000);
        tarvoss::placeTree(g(), "Trees.png", 3000, 300, 0);
    });
    tarvoss::fogOfWar(g());
    EXPECT_TRUE(unit(2).isVisible());
    // 0.7 is the opacity a Tank05 has by itself. It must stay although the unit is 2700 pixels
    // from Red's tank, where fog would hide it.
    EXPECT_FLOAT_EQ(unit(2).alpha(), 0.7f);
    EXPECT_TRUE(b().treeObjects[1].view->isVisible);
    EXPECT_FLOAT_EQ(b().treeObjects[1].view->alpha, 1);
}

TEST_F(FogTest, TrucksAnimateOnlyNextToOreWithFogOnOrOff) {
    for (int fog : {0, 1}) {
        openCustom(
            "HHNN",
            [this](Game&) {
                place("Tank01", "Blue", 3000, 3000);
                tarvoss::DefineOre(g(), 1000, 1000, 500);
                tarvoss::DefineOre(g(), 2000, 1000, 0);  // empty: moved away, ignored
                // Blue's tank took id 1, so the trucks are 2, 3 and 4: one exactly at the 150
                // limit, one a pixel beyond it on the other axis, and one right on the empty
                // field.
                place("Tank20", "Red", 1000 + 150, 1000);
                place("Tank20", "Red", 1000, 1000 + 151);
                place("Tank20", "Red", 2000, 1000);
            },
            "----", fog);
        // isPlaying belongs to Sprite, and the cast is unchecked, so this may be asked of units
        // with a sprite view only.
        auto playing = [&](int id) { return static_cast<tv::Sprite&>(*unit(id).view).isPlaying(); };
        EXPECT_TRUE(playing(2)) << fog;
        EXPECT_FALSE(playing(3)) << fog;
        EXPECT_FALSE(playing(4)) << fog;
    }
}

TEST_F(FogTest, DecoyLabelFollowsItsUnitAndShowsOnlyToItsOwner) {
    openCustom("HHNN", [this](Game&) {
        place("Tank01", "Red", 600, 600);
        place("Tank07", "Red", 900, 700);
        place("Tank01", "Blue", 3000, 3000);
    });
    // The label starts at (0, 0), so finding it at (950, 700) later proves that the frames moved
    // it.
    auto label = g().pf.display.newText("DECOY", 0, 0, tv::Font::Calibri, 15, b().GameObjects.get());
    b().addDecoy.append({2, tarvoss::Colour::Red, label});
    // Position and opacity are set directly, without a move order, so the label has to pick them
    // up from the unit itself.
    unit(2).x() = 950;
    unit(2).alpha() = 0.8f;
    frames(2);
    EXPECT_FLOAT_EQ(label->x, 950);
    EXPECT_FLOAT_EQ(label->y, 700);
    EXPECT_FLOAT_EQ(label->alpha, 0.8f);
    EXPECT_TRUE(label->isVisible);
    endTurnByTap();
    takeTurnByTap();  // Blue's turn
    frames(2);
    EXPECT_FALSE(label->isVisible);
}

}  // namespace
}  // namespace turns_test
