// SPDX-License-Identifier: GPL-3.0-or-later
// Purchases: what a bought unit is, where it stands, what it costs, and that it acts at once.
#include "economy/Purchase.h"

#include "battle/input/Camera.h"
#include "economy/BuyFixture.h"
#include "screens/BuyScreen.h"

namespace economy_test {
namespace {

// Matches the deployment point the fixture gives for Red; a test that buys for Red expects its
// units here.
constexpr float kDeployX = 500, kDeployY = 500;  // Red's deployment point on the first map

// Units are drawn either as a still image or as an animated sprite, and a sprite keeps its file
// name in its sheet. Any other view, a null one included, gives an empty string, so a comparison
// with a file name fails instead of crashing.
std::string pictureOf(const Unit& u) {
    if (auto* image = dynamic_cast<tv::Image*>(u.view.get())) return image->file;
    if (auto* sprite = dynamic_cast<tv::Sprite*>(u.view.get())) return sprite->sheet.file;
    return "";
}

TEST_F(BuyTest, ARhinoCostsThreeHundredAndActsInTheSameTurn) {
    openBattle();
    // Counted before the purchase: tankObjects is indexed from 1, so the new unit must take both
    // index and id records + 1.
    const int records = b().tankObjects.size();
    openBuyMenu(3000);
    hg.tap("Tank01");
    EXPECT_FALSE(buy().open);
    ASSERT_EQ(b().tankObjects.size(), records + 1);
    Unit& rhino = lastUnit();
    EXPECT_EQ(rhino.id, records + 1);
    EXPECT_EQ(rhino.type, "Tank01");
    EXPECT_EQ(rhino.colour, tarvoss::Colour::Red);
    EXPECT_EQ(pictureOf(rhino), "Tank01x_Red.png");
    EXPECT_NEAR(rhino.x(), kDeployX, 0.5);
    EXPECT_NEAR(rhino.y(), kDeployY, 0.5);
    EXPECT_EQ(rhino.rotation(), 90);
    // 3000 - 300 leaves 2700, and the same 300 is added to statMoney, which started at 0.
    EXPECT_EQ(red().money, 2700);
    EXPECT_EQ(red().statMoney, 300);
    EXPECT_EQ(b().MaxQ, rhino.id);  // the camera went to the new unit
    EXPECT_EQ(b().cameraX, b().GameObjects->x);
    EXPECT_EQ(b().cameraY, b().GameObjects->y);

    // Asserted, because the drags below spend from this allowance: one move takes moves from 2 to
    // 1, one shot takes shots from 1 to 0.
    ASSERT_EQ(rhino.moves, 2);
    ASSERT_EQ(rhino.shots, 1);
    ASSERT_TRUE(hg.script("dragunit " + std::to_string(rhino.id) + " 0 120\nwait 3000")) << hg.error();
    EXPECT_EQ(rhino.moves, 1);
    // Arming first makes the next drag a shot; without it the drag would be a move, as the one
    // above was.
    hg.tap("armedButton");
    ASSERT_TRUE(hg.script("dragunit " + std::to_string(rhino.id) + " 0 150\nwait 3000")) << hg.error();
    EXPECT_EQ(rhino.shots, 0);
}

TEST_F(BuyTest, ADecoyRhinoLooksLikeARhinoAndOnlyItsOwnerSeesTheLabel) {
    openBattle();
    openBuyMenu(3000);
    hg.tap("Tank07");
    Unit& decoy = lastUnit();
    EXPECT_EQ(decoy.type, "Tank07");
    EXPECT_EQ(pictureOf(decoy), "Tank01x_Red.png");
    EXPECT_EQ(decoy.rotation(), 90);
    EXPECT_EQ(red().money, 2900);
    // Must hold before entry 1 is read below; decoyId then stands one past the label just filed.
    ASSERT_EQ(b().addDecoy.size(), 1);
    EXPECT_EQ(b().decoyId, 2);
    const tarvoss::DecoyLabel& label = b().addDecoy[1];
    EXPECT_EQ(label.tankId, decoy.id);
    EXPECT_EQ(label.colour, tarvoss::Colour::Red);
    auto* text = dynamic_cast<tv::Text*>(label.view.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "DECOY");
    EXPECT_EQ(text->font, tv::Font::Calibri);
    EXPECT_EQ(text->fontSize, 15);
    EXPECT_EQ(text->color.r + text->color.g + text->color.b, 0);
    EXPECT_EQ(text->parent(), b().GameObjects.get());

    // Dragged sideways, since the check compares x: a label left behind at the deployment point
    // would be 120 short.
    ASSERT_TRUE(hg.script("dragunit " + std::to_string(decoy.id) + " 120 0\nwait 3000")) << hg.error();
    EXPECT_FLOAT_EQ(text->x, decoy.x());  // it rides along
    EXPECT_TRUE(text->isVisible);
    hg.tap("turnSymbol");  // Blue's turn: a plain RHINO to Blue
    hg.tap("turnSymbolButton");
    hg.advance(100);
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    EXPECT_TRUE(decoy.isVisible());
    EXPECT_FALSE(text->isVisible);
}

TEST_F(BuyTest, ADefenceTowerComesUndeployed) {
    openBattle();
    openBuyMenu(3000);
    // Tank11 is the twelfth row, too far down to be tapped before the list is scrolled.
    scrollToRow("Tank11");
    hg.tap("Tank11");
    Unit& tower = lastUnit();
    // The row is named Tank11, but the unit keeps the _ini type until it is deployed, with one
    // move to reach its place and no shots.
    EXPECT_EQ(tower.type, "Tank11_ini");
    EXPECT_EQ(pictureOf(tower), "Tank11x_Red2.png");
    EXPECT_EQ(tower.moves, 1);
    EXPECT_EQ(tower.shots, 0);
    EXPECT_EQ(tower.rotation(), 90);
    EXPECT_EQ(red().money, 2000);
    EXPECT_EQ(red().statMoney, 1000);
}

TEST_F(BuyTest, TwoPurchasesInOneTurnStandOnTheDeploymentPointOneOnTheOther) {
    openBattle();
    openBuyMenu(3000);
    // Bought by direct calls, with no frame run in between, so both positions can be compared
    // exactly.
    tarvoss::buyTank(g(), "Tank01");
    tarvoss::buyMenu(g());
    auto* money = dynamic_cast<tv::Text*>(shown("DisplayMoney"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text(), "Credits: $2700");
    tarvoss::buyTank(g(), "Tank07");
    const int n = b().tankObjects.size();
    Unit& first = *b().tankObjects[n - 1];
    Unit& second = *b().tankObjects[n];
    EXPECT_EQ(first.type, "Tank01");
    EXPECT_EQ(second.type, "Tank07");
    for (const Unit* u : {&first, &second}) {
        EXPECT_EQ(u->x(), kDeployX);
        EXPECT_EQ(u->y(), kDeployY);
    }
    const auto& layer = b().GameObjects->children();
    // A unit's place among the group's children is its drawing order: the higher index lies on
    // top.
    auto at = [&layer](const Unit& u) { return std::find(layer.begin(), layer.end(), u.view) - layer.begin(); };
    EXPECT_GT(at(second), at(first));
    EXPECT_EQ(red().money, 2600);
    EXPECT_EQ(red().statMoney, 400);
}

TEST_F(BuyTest, PurchasedUnitsAreMadeAsTheirTypeRequires) {
    // Blue is a computer here, which the decoy label check after the loop depends on.
    openBattle("HCNN");
    struct Case {
        const char* type;
        const char* colour;
        const char* picture;
        float rotation;
        bool sprite, playing;
        float alpha;
    };
    const Case cases[] = {
        {"Tank04", "Red", "Tank04x_Red.png", 90, false, false, 1},
        {"Tank05", "Red", "Tank05x_Red.png", 90, false, false, 0.7f},
        {"Tank08", "Blue", "Tank03x_Blue.png", 90, false, false, 1},
        {"Tank19", "Blue", "Tank19x_Blue2.png", 90, false, false, 1},
        {"Tank17", "Red", "Tank17x_Red.png", 0, true, true, 1},    // the rotor always turns
        {"Tank20", "Blue", "Tank20x_Blue.png", 0, true, false, 1},  // the wheels turn only at ore
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Makes the unit at the given point without charging for it: Red gets three units in this
        // loop and still holds 3000 at the end.
        Unit& u = tarvoss::makePurchasedUnit(g(), c.type, *tarvoss::colourNamed(c.colour), 1500, 1600);
        EXPECT_EQ(u.id, b().tankObjects.size());
        EXPECT_EQ(tarvoss::colourName(u.colour), c.colour);
        EXPECT_EQ(pictureOf(u), c.picture);
        EXPECT_EQ(u.rotation(), c.rotation);
        EXPECT_FLOAT_EQ(u.alpha(), c.alpha);
        EXPECT_EQ(u.x(), 1500);
        EXPECT_EQ(u.y(), 1600);
        auto* sprite = dynamic_cast<tv::Sprite*>(u.view.get());
        EXPECT_EQ(sprite != nullptr, c.sprite);
        if (sprite) {
            EXPECT_EQ(sprite->isPlaying(), c.playing);
        }
    }
    EXPECT_EQ(b().addDecoy.size(), 0);  // the computer's decoy has nobody to show a label to

    const int records = b().tankObjects.size();
    // A refused type still returns a Unit reference, recognised by its null view, and adds no
    // record.
    for (const char* notSold : {"Base", "Wall", "Tank11_ini", "Tank99", ""})
        EXPECT_EQ(tarvoss::makePurchasedUnit(g(), notSold, tarvoss::Colour::Red, 1500, 1600).view, nullptr) << notSold;
    EXPECT_EQ(b().tankObjects.size(), records);

    // Charged by the colour passed in, not by whose turn it is: Red is in turn, yet only Blue
    // pays.
    tarvoss::chargePurchase(g(), tarvoss::Colour::Blue, 700);
    EXPECT_EQ(b().colour("Blue").money, 3000 - 700);
    EXPECT_EQ(b().colour("Blue").statMoney, 700);
    EXPECT_EQ(red().money, 3000);
}

}  // namespace
}  // namespace economy_test
