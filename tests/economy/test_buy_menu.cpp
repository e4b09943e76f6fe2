// SPDX-License-Identifier: GPL-3.0-or-later
// The buy screen: its rows, which of them respond, how far the list scrolls, how it closes,
// and the battle's handlers while it is open.
#include "screens/BuyMenu.h"

#include "battle/model/Catalogue.h"
#include "battle/input/Camera.h"
#include "screens/BuyScreen.h"
#include "economy/Purchase.h"
#include "economy/BuyFixture.h"

namespace economy_test {
namespace {

const std::vector<std::string> kRowOrder = {"Tank20", "Tank01", "Tank07", "Tank02", "Tank03", "Tank08", "Tank04",
                                            "Tank05", "Tank06", "Tank09", "Tank10", "Tank11", "Tank12", "Tank13",
                                            "Tank14", "Tank15", "Tank16", "Tank18", "Tank17", "Tank19"};

tv::Image* imageOf(tv::DisplayObject* obj) { return dynamic_cast<tv::Image*>(obj); }

TEST_F(BuyTest, ListsTwentyRowsInOrderWithTheirPicturesAndTexts) {
    openBattle();
    openBuyMenu(3000);
    ASSERT_EQ(buy().rowImages.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const tv::DisplayObject& picture = *buy().rowImages[i];
        EXPECT_EQ(picture.name, kRowOrder[i]);
        EXPECT_EQ(picture.rotation, 90) << picture.name;  // every picture faces right in the list
        if (i > 0) {
            EXPECT_GT(picture.y, buy().rowImages[i - 1]->y) << picture.name;
        }
    }
    EXPECT_EQ(imageOf(shown("Tank07"))->file, "Tank01x_Red.png");
    EXPECT_EQ(imageOf(shown("Tank08"))->file, "Tank03x_Red.png");
    EXPECT_EQ(imageOf(shown("Tank11"))->file, "Tank11x_Red.png");  // the tower as it stands deployed
    EXPECT_EQ(imageOf(shown("Tank17"))->file, "Tank17x_Redbtn.png");
    EXPECT_FLOAT_EQ(shown("Tank05")->alpha, 0.7f);
    auto* truck = dynamic_cast<tv::Sprite*>(shown("Tank20"));
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->sheet.file, "Tank20x_Red.png");
    EXPECT_EQ(truck->sheetFrame(), 1);
    EXPECT_FALSE(truck->isPlaying());

    auto* spec = dynamic_cast<tv::Text*>(shown("Tank20Spec"));
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->text(), "Credits: $500\nMoves: 2\nShots: 1\nArmour: 8");
    EXPECT_EQ(spec->font, tv::Font::Calibri);
    EXPECT_EQ(spec->fontSize, 25);
    auto* name = dynamic_cast<tv::Text*>(shown("Tank19Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "ANTI-AIR TOWER");
    EXPECT_EQ(name->font, tv::Font::Stencil);
    auto* money = dynamic_cast<tv::Text*>(shown("DisplayMoney"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text(), "Credits: $3000");
    EXPECT_EQ(money->font, tv::Font::Stencil);
    EXPECT_EQ(money->fontSize, 30);
    EXPECT_EQ(g().app.screen, "buyMenu");
}

// Every row promises what the unit bought from it has: its name, its moves and shots a turn
// (a tower's once deployed) and its hit points.
TEST_F(BuyTest, EveryRowShowsTheFiguresOfTheUnitItSells) {
    openBattle();
    openBuyMenu(3000);
    for (const std::string& type : kRowOrder) {
        SCOPED_TRACE(type);
        Unit* unit = &tarvoss::placeUnit(g(), type, "Red", 900, 900, 90);
        if (tarvoss::isMobileTower(*unit)) unit = &tarvoss::deployTower(g(), *unit);
        ASSERT_EQ(unit->type, type);
        const tarvoss::UnitSpec* spec = tarvoss::unitSpec(type);
        ASSERT_NE(spec, nullptr);
        auto* name = dynamic_cast<tv::Text*>(shown(type + "Name"));
        auto* figures = dynamic_cast<tv::Text*>(shown(type + "Spec"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(figures, nullptr);
        EXPECT_EQ(name->text(), spec->displayName);
        EXPECT_EQ(figures->text(), "Credits: $" + std::to_string(tarvoss::priceOf(type)->price) +
                                       "\nMoves: " + std::to_string(unit->reset) +
                                       "\nShots: " + std::to_string(unit->shotsreset) +
                                       "\nArmour: " + std::to_string(unit->livesinitial));
    }
}

TEST_F(BuyTest, OnlyAffordableRowsRespond) {
    struct Case {
        int money;
        std::vector<std::string> responding;
    };
    const Case cases[] = {
        {99, {}},
        {300, {"Tank01", "Tank07", "Tank08", "Tank18"}},
        {500, {"Tank20", "Tank01", "Tank07", "Tank02", "Tank08", "Tank06", "Tank18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        openBattle();  // a fresh battle each time
        openBuyMenu(c.money);
        for (const std::string& type : kRowOrder) {
            bool wanted = std::find(c.responding.begin(), c.responding.end(), type) != c.responding.end();
            EXPECT_EQ(responds(type), wanted) << type;
        }
        EXPECT_TRUE(responds("goBack"));
        // Nothing of the battle takes input while the screen is open.
        std::vector<std::string> expected = c.responding;
        expected.push_back("buyGroup");
        expected.push_back("goBack");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tappable(), expected);
        pressBack();
        EXPECT_FALSE(buy().open);
    }
}

TEST_F(BuyTest, ATapOnARowTooDearDoesNothing) {
    openBattle();
    const int records = b().tankObjects.size();
    openBuyMenu(300);
    hg.tap("Tank20");  // the ORE TRUCK costs 500
    EXPECT_TRUE(buy().open);
    EXPECT_EQ(red().money, 300);
    EXPECT_EQ(b().tankObjects.size(), records);
}

TEST_F(BuyTest, ListScrollsOnlyAsFarAsTheTechLevelReaches) {
    struct Case {
        int options;
        float listYMax;
        std::string lastRow, firstOutOfReach;
    };
    const Case cases[] = {{4, 710, "Tank02", "Tank03"}, {20, 3110, "Tank19", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("buyMenuOptions " + std::to_string(c.options));
        openBattle();
        const float cameraX = b().cameraX, cameraY = b().cameraY;
        openBuyMenu(3000, c.options);
        EXPECT_FLOAT_EQ(buy().worldLimits2.YMax, c.listYMax);
        for (int i = 0; i < 10; ++i) dragListUp(370);
        ASSERT_NE(buy().buyGroup, nullptr);
        EXPECT_FLOAT_EQ(buy().buyGroup->y, 480 - c.listYMax);  // the list's end at the screen's bottom
        tv::Rect last = shown(c.lastRow)->screenBounds();
        EXPECT_GE(last.y, 70);  // below the top bar
        EXPECT_LE(last.y + last.h, 480);
        EXPECT_TRUE(responds(c.lastRow));
        if (!c.firstOutOfReach.empty()) {
            EXPECT_GE(shown(c.firstOutOfReach + "Name")->screenBounds().y, 480);  // never in view
            EXPECT_FALSE(responds(c.firstOutOfReach));  // so it cannot be bought, money or not
        }
        ASSERT_TRUE(hg.script("drag 100 300 700 300")) << hg.error();
        EXPECT_EQ(buy().buyGroup->x, 0);  // no sideways scroll
        for (int i = 0; i < 10; ++i) dragListDown(370);
        EXPECT_EQ(buy().buyGroup->y, 0);
        // The mouse wheel scrolls within the same limits and zooms nothing behind the list.
        const float zoom = b().ScaleX;
        ASSERT_TRUE(hg.script("wheel 400 300 -1")) << hg.error();
        EXPECT_FLOAT_EQ(buy().buyGroup->y, std::max(-75.f, 480 - c.listYMax));
        ASSERT_TRUE(hg.script("wheel 400 300 -100\nwheel 400 300 -100"));
        EXPECT_FLOAT_EQ(buy().buyGroup->y, 480 - c.listYMax);
        ASSERT_TRUE(hg.script("wheel 400 300 100"));
        EXPECT_EQ(buy().buyGroup->y, 0);
        EXPECT_FLOAT_EQ(b().ScaleX, zoom);
        // The list's scroll leaves the battle camera where it was.
        EXPECT_EQ(b().cameraX, cameraX);
        EXPECT_EQ(b().cameraY, cameraY);
        pressBack();
    }
}

TEST_F(BuyTest, BackButtonAndBackKeyCloseAtNoCost) {
    for (const std::string way : {"goBack", "key back"}) {
        SCOPED_TRACE(way);
        openBattle();
        const int handlers = g().app.activeListeners;
        const int records = b().tankObjects.size();
        const float cameraX = b().cameraX, cameraY = b().cameraY;
        openBuyMenu(3000);
        dragListUp(300);
        if (way == "goBack") hg.tap("goBack");
        else pressBack();
        EXPECT_FALSE(buy().open);
        for (const char* gone : {"goBack", "buyGroup", "DisplayMoney", "topBar", "buyBackground", "Tank01"})
            EXPECT_EQ(shown(gone), nullptr) << gone;
        EXPECT_EQ(red().money, 3000);
        EXPECT_EQ(red().statMoney, 0);
        EXPECT_EQ(b().tankObjects.size(), records);
        EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
        EXPECT_NE(shown("buyButton"), nullptr);
        EXPECT_EQ(g().app.activeListeners, handlers);
        EXPECT_EQ(g().app.screen, "battle");  // and not the in-game menu
        // The battlefield is where it was: touches there still convert with the true offset.
        EXPECT_EQ(b().cameraX, cameraX);
        EXPECT_EQ(b().cameraY, cameraY);
        EXPECT_EQ(b().GameObjects->x, b().cameraX);
        EXPECT_EQ(b().GameObjects->y, b().cameraY);
        EXPECT_FALSE(b().cameraDragging);
    }
}

TEST_F(BuyTest, OneBackPressIsOneActionAndEveryKeyStopsAtTheScreen) {
    openBattle();
    int seenBelow = 0;
    tv::ListenerId below = g().pf.input.addKeyListener([&seenBelow](const tv::KeyEvent&) {
        ++seenBelow;
        return true;
    });
    openBuyMenu(3000);
    g().pf.input.key("x", "down");
    g().pf.input.key("x", "up");
    g().pf.input.key("back", "down");
    EXPECT_TRUE(buy().open);  // closed by the release, so nothing of the press is left over
    g().pf.input.key("back", "up");
    EXPECT_FALSE(buy().open);
    EXPECT_EQ(seenBelow, 0);
    EXPECT_EQ(g().app.screen, "battle");

    // A release whose press came before the screen opened belongs to something else.
    tarvoss::buyMenu(g());
    g().pf.input.key("back", "up");
    EXPECT_TRUE(buy().open);
    pressBack();
    EXPECT_FALSE(buy().open);
    g().pf.input.removeListener(below);
}

TEST_F(BuyTest, BattleHandlersAreOffWhileOpenAndBackAfterAPurchase) {
    openBattle();
    const int handlers = g().app.activeListeners;
    openBuyMenu(3000);
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    EXPECT_FALSE(static_cast<bool>(b().GameObjects->onTouch));
    for (const auto& u : b().tankObjects) EXPECT_FALSE(static_cast<bool>(u->view->onTouch)) << u->id;
    EXPECT_EQ(shown("buyButton"), nullptr);

    hg.tap("Tank01");
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_TRUE(static_cast<bool>(b().GameObjects->onTouch));
    for (const auto& u : b().tankObjects)
        EXPECT_EQ(static_cast<bool>(u->view->onTouch), tarvoss::commandable(g(), *u)) << u->id;
    EXPECT_TRUE(static_cast<bool>(lastUnit().view->onTouch));
    EXPECT_EQ(g().app.activeListeners, handlers + 1);  // the one new unit's handler
}

}  // namespace
}  // namespace economy_test
