// SPDX-License-Identifier: GPL-3.0-or-later
// The camera: one clamp rule for every move, three zoom levels with per-axis factors, and
// cameraX/cameraY always where the world layer is.
#include "battle/input/Camera.h"

#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

using tarvoss::clampLayerAxis;

// Red's tank is unit 1 and Blue's unit 2. At (2000, 2000) Red's tank is far enough from the edges
// that centring on it is not clamped, so the tests can expect exact positions.
class CameraTest : public BattleTest {
protected:
    void SetUp() override {
        openCustom("HHNN", [this](Game&) {
            place("Tank01", "Red", 2000, 2000);
            place("Tank01", "Blue", 3000, 3000);
        });
    }
    void expectCameraIsLayer() {
        EXPECT_FLOAT_EQ(b().cameraX, b().GameObjects->x);
        EXPECT_FLOAT_EQ(b().cameraY, b().GameObjects->y);
        EXPECT_FLOAT_EQ(b().GameObjects->xScale, b().ScaleX);
    }
    // The button cycles 1, 0.75, 0.5 and back to 1, so two taps reach any level and a third
    // returns to the start. The scales are exact in binary, which makes the != comparison sound. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void zoomTo(float scale) {
        for (int i = 0; i < 3 && b().ScaleX != scale; ++i) hg.tap("zoomButton");
        ASSERT_FLOAT_EQ(b().ScaleX, scale);
    }
};

// The layer may sit between screen - scale * world and 0. At scale 1 the lowest x is 854 - 3416 =
// -2562; at 0.5 it is 854 - 1708 = -854, so -900 is pulled back.
TEST(CameraClamp, KeepsTheLayerOverTheBattlefield) {
    struct Case {
        float proposed, scale, expected;
    } cases[] = {
        {100, 1, 0}, {-3000, 1, -2562}, {-1200, 1, -1200}, {-900, 0.5f, -854}, {0, 0.5f, 0}, {-2562, 1, -2562},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(clampLayerAxis(c.proposed, c.scale, 3416, 854), c.expected) << c.proposed << " @" << c.scale;
    EXPECT_FLOAT_EQ(clampLayerAxis(-3000, 0.75f, 3416, 480), 480 - 0.75f * 3416);
}

TEST_F(CameraTest, OpeningCentresOnRedsFirstUnitThenZoomsTo075) {
    EXPECT_FLOAT_EQ(b().ScaleX, 0.75f);
    EXPECT_FLOAT_EQ(b().ScaleY, 0.75f);
    // Next at scale 1 puts the unit in the middle, then the zoom scales by 0.6 and 0.7.
    EXPECT_NEAR(b().cameraX, -(2000 - 427) * 0.6, 1e-3);
    EXPECT_NEAR(b().cameraY, -(2000 - 240) * 0.7, 1e-3);
    expectCameraIsLayer();
}

TEST_F(CameraTest, DragIsClampedAtTheEdges) {
    zoomTo(1);
    tarvoss::moveWorldLayer(g(), -1000, -1000);
    ASSERT_TRUE(hg.script("drag 600 300 1700 300")) << hg.error();  // would put the layer at +100
    EXPECT_FLOAT_EQ(b().GameObjects->x, 0);
    EXPECT_FLOAT_EQ(b().GameObjects->y, -1000);
    expectCameraIsLayer();
    // The layer starts this drag at 0, where the first one was stopped, so moving 3000 left
    // proposes -3000.
    ASSERT_TRUE(hg.script("drag 600 300 -2400 300")) << hg.error();  // would put it at -3000
    EXPECT_FLOAT_EQ(b().GameObjects->x, -2562);
    expectCameraIsLayer();
    EXPECT_FALSE(b().cameraDragging);
}

// From 1 to 0.75 x is multiplied by 0.6 and y by 0.7; the next step takes -600 to -300 and -700 to
// -400. Returning to 1 divides by 0.3 and 0.4, so a full cycle without clamping ends where it
// began.
TEST_F(CameraTest, ZoomStepsWithPerAxisFactorsAndComesBack) {
    zoomTo(1);
    tarvoss::moveWorldLayer(g(), -1000, -1000);
    hg.tap("zoomButton");
    EXPECT_FLOAT_EQ(b().ScaleX, 0.75f);
    EXPECT_NEAR(b().cameraX, -600, 1e-3);
    EXPECT_NEAR(b().cameraY, -700, 1e-3);
    expectCameraIsLayer();
    hg.tap("zoomButton");
    EXPECT_FLOAT_EQ(b().ScaleX, 0.5f);
    EXPECT_NEAR(b().cameraX, -300, 1e-3);
    EXPECT_NEAR(b().cameraY, -400, 1e-3);
    hg.tap("zoomButton");
    EXPECT_FLOAT_EQ(b().ScaleX, 1);
    EXPECT_NEAR(b().cameraX, -1000, 1e-3);
    EXPECT_NEAR(b().cameraY, -1000, 1e-3);
    expectCameraIsLayer();
}

TEST_F(CameraTest, ZoomProposalIsClampedAtTheNewScale) {
    zoomTo(1);
    tarvoss::moveWorldLayer(g(), -2562, -2936);  // the far corner at scale 1
    hg.tap("zoomButton");                         // proposes (-1537.2, -2055.2) at 0.75
    hg.tap("zoomButton");                         // proposes (-768.6, -1174.4); lowest at 0.5 is (-854, -1228)
    EXPECT_NEAR(b().cameraX, -768.6, 1e-2);
    EXPECT_NEAR(b().cameraY, -1174.4, 1e-2);
    tarvoss::moveWorldLayer(g(), -854, -1228);
    hg.tap("zoomButton");  // to 1: (-2846.7, -3070) clamped to (-2562, -2936)
    EXPECT_FLOAT_EQ(b().cameraX, -2562);
    EXPECT_FLOAT_EQ(b().cameraY, -2936);
}

// The centring offset is taken at scale 1 and then halved: x is -(2000 - 427) * 0.5 = -786.5. The
// unit is drawn at 0.5 * 2000 - 786.5 = 213.5, a quarter of the way across instead of half.
TEST_F(CameraTest, NextAtHalfScaleShowsTheUnitUpAndLeftOfCentre) {
    zoomTo(0.5f);
    b().nextT = 1;
    hg.tap("nextButton");
    EXPECT_FLOAT_EQ(b().cameraX, -786.5f);
    EXPECT_FLOAT_EQ(b().cameraY, -880);
    tv::Vec2 at = unit(1).view->localToScreen({0, 0});
    EXPECT_NEAR(at.x, 213.5, 1e-3);
    EXPECT_NEAR(at.y, 120, 1e-3);
}

TEST_F(CameraTest, WorldPointIsTheInverseOfTheDrawingAtEveryZoom) {
    for (float scale : {0.75f, 0.5f, 1.0f}) {
        zoomTo(scale);
        // This position is within the limits at all three scales, so the clamp never alters it.
        tarvoss::moveWorldLayer(g(), -333, -222);
        tv::Vec2 drawn = unit(1).view->localToScreen({0, 0});
        tv::Vec2 back = tarvoss::worldPoint(g(), drawn.x, drawn.y);
        EXPECT_NEAR(back.x, 2000, 1e-2) << scale;
        EXPECT_NEAR(back.y, 2000, 1e-2) << scale;
        tv::Vec2 predicted = tarvoss::screenPoint(g(), 2000, 2000);
        EXPECT_NEAR(predicted.x, drawn.x, 1e-2) << scale;
        EXPECT_NEAR(predicted.y, drawn.y, 1e-2) << scale;
    }
}

// Here the centring allows for the scale: at 0.75, x is 427 - 0.75 * 1500 = -698, which is within
// the limits.
TEST_F(CameraTest, NewTankCameraPutsTheLatestMovableUnitInTheCentre) {
    place("Tank02", "Red", 1500, 1200);  // as a purchase would, last in the list
    tarvoss::newTankCamera(g());
    EXPECT_EQ(b().MaxQ, 3);
    tv::Vec2 at = unit(3).view->localToScreen({0, 0});
    EXPECT_NEAR(at.x, 427, 1e-2);
    EXPECT_NEAR(at.y, 240, 1e-2);
}

}  // namespace
}  // namespace turns_test
