// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's keys, wheel, pointer, overview, hit numbers and watched computer turns: each
// acts as its button would, and none shows what the fog hides.
#include <algorithm>

#include "game/DesktopSettings.h"
#include "battle/rules/HitNumbers.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/input/MapOverview.h"
#include "battle/input/UnitDetails.h"
#include "battle/turns/WatchComputer.h"
#include "driver/StateDump.h"
#include "support/BattleFixture.h"
#include "support/Picture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

using DesktopBattleTest = BattleTest;

// Red and Blue far apart under fog: Red with a base and a tank (ids 1, 2), Blue with a tank
// and a decoy that looks like a RHINO (3, 4).
class FoggedBattle : public BattleTest {
protected:
    void open(const std::string& players = "HHNN") {
        openCustom(players, [this](Game&) {
            place("Base", "Red", 600, 600);
            place("Tank01", "Red", 800, 700);
            place("Tank01", "Blue", 2900, 2900);
            place("Tank07", "Blue", 3000, 2800);
        }, "----", 1);
    }
    tv::Vec2 onScreen(int id) { return tarvoss::screenPoint(g(), unit(id).x(), unit(id).y()); }
    void look(int id) {  // the camera centred on a unit, as the overview's click would
        const float s = b().ScaleX;
        tarvoss::moveWorldLayer(g(), 427 - s * unit(id).x(), 240 - s * unit(id).y());
    }
};

TEST_F(DesktopBattleTest, EachKeyPressesItsButtonOnlyWhileThatButtonTakesATap) {
    openCustom("HHNN", [this](Game&) {
        place("Base", "Red", 800, 800);
        place("Tank01", "Red", 600, 600);
        place("Tank01", "Blue", 2500, 2500);
    });
    ASSERT_TRUE(hg.script("key space")) << hg.error();
    EXPECT_EQ(b().armed, 1);
    ASSERT_TRUE(hg.script("key f"));
    EXPECT_EQ(b().armed, 0);
    const float scale = b().ScaleX;
    ASSERT_TRUE(hg.script("key z"));
    EXPECT_NE(b().ScaleX, scale);
    ASSERT_TRUE(hg.script("key b\nwait 600"));
    EXPECT_EQ(g().app.screen, "buyMenu");
    ASSERT_TRUE(hg.script("key back\nwait 600"));
    EXPECT_EQ(g().app.screen, "battle");

    tarvoss::setArmedButtonLocked(g(), true);  // a shot in flight: the mode button takes no tap
    ASSERT_TRUE(hg.script("key space"));
    EXPECT_EQ(b().armed, 0);
    tarvoss::setArmedButtonLocked(g(), false);

    ASSERT_TRUE(hg.script("key enter"));
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    ASSERT_NE(shown("coverScreen"), nullptr);
    ASSERT_TRUE(hg.script("key space\nkey m\nkey tab"));  // the cover takes the keys: nothing under it acts
    EXPECT_EQ(b().armed, 0);
    EXPECT_FALSE(screen().desk.overview);
    ASSERT_TRUE(hg.script("key e"));  // E takes the turn, as Enter and a tap on the symbol do
    EXPECT_EQ(shown("coverScreen"), nullptr);
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
}

TEST_F(DesktopBattleTest, TheHandOverCoverSaysWhatToDo) {
    openSkirmish(1, "HHNN");
    endTurnByTap();
    auto* line = dynamic_cast<tv::Text*>(shown("handOverLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Blue's turn \xE2\x80\x94 click the symbol or press Enter");
    EXPECT_GT(line->y, shown("turnSymbolButton")->screenBounds().y + shown("turnSymbolButton")->screenBounds().h);
    takeTurnByTap();
    EXPECT_EQ(shown("handOverLine"), nullptr);
}

TEST_F(DesktopBattleTest, ArrowsPanATenthOfTheScreenWithinTheDragLimits) {
    openSkirmish(1, "HHNN");
    tarvoss::setZoomScale(g(), 1);
    tarvoss::moveWorldLayer(g(), -1000, -1000);
    ASSERT_TRUE(hg.script("key left\nkey up"));
    EXPECT_FLOAT_EQ(b().cameraX, -1000 + 85.4f);
    EXPECT_FLOAT_EQ(b().cameraY, -1000 + 48);
    ASSERT_TRUE(hg.script("key right\nkey right\nkey down"));
    EXPECT_FLOAT_EQ(b().cameraX, -1000 - 85.4f);
    EXPECT_FLOAT_EQ(b().cameraY, -1000);
    tarvoss::moveWorldLayer(g(), 0, 0);
    ASSERT_TRUE(hg.script("key left\nkey up"));  // at the edge already: it stays
    EXPECT_FLOAT_EQ(b().cameraX, 0);
    EXPECT_FLOAT_EQ(b().cameraY, 0);
}

TEST_F(DesktopBattleTest, TheWheelStepsTheZoomLevelsKeepingThePointUnderThePointer) {
    openSkirmish(1, "HHNN");
    tarvoss::setZoomScale(g(), 1);
    tarvoss::moveWorldLayer(g(), -1200, -1300);
    const tv::Vec2 before = tarvoss::worldPoint(g(), 500, 300);
    ASSERT_TRUE(hg.script("wheel 500 300 -1"));
    EXPECT_FLOAT_EQ(b().ScaleX, 0.75f);
    tv::Vec2 after = tarvoss::worldPoint(g(), 500, 300);
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);
    ASSERT_TRUE(hg.script("wheel 500 300 -5"));  // no further than the farthest level
    EXPECT_FLOAT_EQ(b().ScaleX, 0.5f);
    ASSERT_TRUE(hg.script("wheel 500 300 1\nwheel 500 300 1\nwheel 500 300 1"));
    EXPECT_FLOAT_EQ(b().ScaleX, 1.0f);
    after = tarvoss::worldPoint(g(), 500, 300);
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);
    EXPECT_LE(b().cameraX, 0);  // within the camera's limits
    endTurnByTap();             // behind the hand-over cover the wheel does nothing
    ASSERT_TRUE(hg.script("wheel 500 300 -1"));
    EXPECT_FLOAT_EQ(b().ScaleX, 1.0f);
}

TEST_F(DesktopBattleTest, HoveringAButtonShowsItsKey) {
    openSkirmish(1, "HHNN");
    ASSERT_TRUE(hg.script("hover 35 120 300"));
    EXPECT_EQ(screen().desk.tooltipText, "");  // not yet half a second
    ASSERT_TRUE(hg.script("wait 250"));
    EXPECT_EQ(screen().desk.tooltipText, "Space / F");
    EXPECT_NE(shown("keyTooltip"), nullptr);
    ASSERT_TRUE(hg.script("hover 35 40 600"));
    EXPECT_EQ(screen().desk.tooltipText, "Enter / E");
    ASSERT_TRUE(hg.script("hover 400 30 600"));  // off the bar: it goes
    EXPECT_EQ(shown("keyTooltip"), nullptr);

}

TEST_F(FoggedBattle, ThePanelTellsOwnUnitsInFullAndEnemiesOnlyWhatShows) {
    open();
    Unit& tank = unit(2);
    tank.moves = 1;
    look(2);
    tv::Vec2 p = onScreen(2);
    ASSERT_TRUE(hg.script("hover " + std::to_string(p.x) + " " + std::to_string(p.y) + " 600"));
    EXPECT_EQ(screen().desk.panelUnit, 2);
    EXPECT_EQ(screen().desk.panelText,
              "RHINO (Red)\nlives " + std::to_string(tank.lives) + " of " + std::to_string(tank.livesinitial) +
                  "\nmoves 1, shots " + std::to_string(tank.shots) + " left\nexperience 0\nlevel 1");

    // Under the status bar (beside its buttons) a unit is not pointed at.
    const float s = b().ScaleX;
    tarvoss::moveWorldLayer(g(), 35 - s * tank.x(), 476 - s * tank.y());
    ASSERT_TRUE(hg.script("hover 35 476 600"));
    EXPECT_EQ(screen().desk.panelUnit, 0);

    // Seen from Red, Blue's decoy passes for a RHINO and tells nothing of its turn.
    const Unit& decoy = unit(4);
    EXPECT_EQ(tarvoss::unitDetailsText(g(), decoy, tarvoss::Colour::Red), "RHINO (Blue)\nlives 2 of 2\nlevel 1");
    EXPECT_EQ(tarvoss::unitDetailsText(g(), decoy, tarvoss::Colour::Blue).rfind("DECOY RHINO (Blue)", 0), 0u);
    // A real enemy tank, hurt, shows its real lives (only a decoy pretends to be unhurt).
    Unit& enemy = unit(3);
    enemy.lives = 1;
    EXPECT_EQ(tarvoss::unitDetailsText(g(), enemy, tarvoss::Colour::Red),
              "RHINO (Blue)\nlives 1 of " + std::to_string(enemy.livesinitial) + "\nlevel 1");
}

// The fog case the overview and the panel must keep: Red cannot see Blue's tanks, so neither
// names them, in a hotseat battle and while a computer's turn is watched.
TEST_F(FoggedBattle, NeitherOverviewNorPanelShowsWhatTheFogHides) {
    open();
    ASSERT_EQ(unit(3).alpha(), 0);  // the fog hides Blue's tank from Red
    ASSERT_TRUE(hg.script("key m"));
    ASSERT_TRUE(screen().desk.overview);
    const auto& marked = screen().desk.overviewUnits;
    EXPECT_NE(std::find(marked.begin(), marked.end(), 2), marked.end());
    for (int hidden : {3, 4}) EXPECT_EQ(std::find(marked.begin(), marked.end(), hidden), marked.end()) << hidden;
    ASSERT_TRUE(hg.script("key m"));
    EXPECT_FALSE(screen().desk.overview);

    look(3);  // the camera over the hidden tank: resting on it tells nothing
    tv::Vec2 p = onScreen(3);
    ASSERT_TRUE(hg.script("hover " + std::to_string(p.x) + " " + std::to_string(p.y) + " 800"));
    EXPECT_EQ(screen().desk.panelUnit, 0);
    EXPECT_EQ(screen().desk.panelText, "");

    endTurnByTap();  // Blue's hand-over: nothing of either side may show on its cover
    ASSERT_TRUE(hg.script("key m\nhover 300 300 800"));
    EXPECT_FALSE(screen().desk.overview);
    EXPECT_EQ(screen().desk.panelText, "");
}

TEST_F(FoggedBattle, AWatchedComputerTurnShowsTheHumansFogAndHidesNothingMore) {
    tarvoss::toggleComputerTurnsShown(g());
    open("HCNN");
    endTurnByTap();
    ASSERT_TRUE(tarvoss::computerTurnWatched(g()));
    EXPECT_EQ(screen().desk.watch.onlooker, tarvoss::Colour::Red);
    EXPECT_EQ(screen().coverScreen->drawnAlpha, 0);   // the cover stays, undrawn
    EXPECT_EQ(unit(3).view->drawnAlpha, 0);            // Blue's own tank, drawn as Red sees it
    EXPECT_GT(unit(3).alpha(), 0);                     // while Blue itself sees it
    EXPECT_NE(shown("watchCaption"), nullptr);
    look(3);
    tv::Vec2 p = onScreen(3);
    ASSERT_TRUE(hg.script("hover " + std::to_string(p.x) + " " + std::to_string(p.y) + " 700"));
    EXPECT_EQ(screen().desk.panelText, "");
    ASSERT_TRUE(hg.script("key m"));
    EXPECT_FALSE(screen().desk.overview);  // the overview is the human's, in the human's turn
    ASSERT_TRUE(hg.script("key s"));
    EXPECT_TRUE(screen().desk.watch.fast);
    EXPECT_EQ(tarvoss::stepsPerFrameWanted(g(), 8), 2);
    ASSERT_TRUE(hg.script("key enter"));
    EXPECT_TRUE(screen().desk.watch.skipping);
    EXPECT_GT(tarvoss::stepsPerFrameWanted(g(), 8), 8);
    ASSERT_TRUE(hg.script("wait 30000"));
    EXPECT_FALSE(tarvoss::computerTurnWatched(g()));
    EXPECT_EQ(unit(3).view->drawnAlpha, -1);  // the battle is drawn as it is again
}

// Map 1 plants trees past its right and bottom edges; the overview shows none of them: round
// the map there is only the overview's own background.
TEST_F(DesktopBattleTest, TheOverviewShowsNothingBeyondTheMapsEdge) {
    openSkirmish(1, "HHNN");
    ASSERT_TRUE(hg.script("key m")) << hg.error();
    ASSERT_TRUE(screen().desk.overview);
    const auto png = hg.dataDir() / "overview.png";
    ASSERT_TRUE(hg.pf().screenshot(png));
    testing_support::Picture shot(png);
    ASSERT_TRUE(shot.s);
    const float s = tarvoss::overviewScale(g());
    const tv::Vec2 at = tarvoss::overviewOrigin(g());
    const float right = at.x + s * b().worldLimits.XMax, bottom = at.y + s * b().worldLimits.YMax;
    int stray = 0;
    for (int y = 0; y < 455; y += 2)  // above the line that says how to close it
        for (int x = 0; x < 854; x += 2) {
            const bool onMap = x >= at.x - 1 && x <= right + 1 && y >= at.y - 1 && y <= bottom + 1;
            if (!onMap && !testing_support::near(shot.at(x, y), {12, 14, 10}, 4)) ++stray;
        }
    EXPECT_EQ(stray, 0);
}

TEST_F(DesktopBattleTest, OnlyALoneHumanWatchesTheComputer) {
    tarvoss::toggleComputerTurnsShown(g());
    openSkirmish(1, "HHCN");
    endTurnByTap();
    takeTurnByTap();
    endTurnByTap();  // Yellow, the computer, plays behind its cover: two people share the screen
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Yellow);
    EXPECT_FALSE(tarvoss::computerTurnWatched(g()));
    EXPECT_TRUE(tarvoss::computerCoverUp(g()));
}

TEST(HitFeedback, EachChangeOfLivesOrLevelHasItsText) {
    tarvoss::Unit now;
    now.type = "Tank01";
    struct Case {
        int livesBefore, initialBefore, lives, initial;
        const char* shows;
    };
    const int full = tarvoss::unitSpec("Tank01")->lives;
    const Case cases[] = {{full, full, full - 1, full, "\xE2\x88\x92" "1"},
                          {1, full, 2, full, "+1"},
                          {2, full, -1, full, "DESTROYED"},
                          {full, full, full + 1, full + 1, "LEVEL 2"},
                          {0, full, 0, full, ""}};
    for (const Case& c : cases) {
        now.lives = c.lives;
        now.livesinitial = c.initial;
        EXPECT_EQ(tarvoss::hitFeedback(c.livesBefore, c.initialBefore, now), c.shows) << c.shows;
    }
}

TEST_F(FoggedBattle, AHitShowsItsNumberOnlyWhereTheOnlookerSees) {
    open();
    frames(2);
    unit(2).lives -= 1;  // Red's own tank
    unit(3).lives -= 1;  // Blue's, hidden in the fog
    frames(1);
    ASSERT_EQ(screen().desk.floating.size(), 1u);
    EXPECT_EQ(screen().desk.floating[0].unitId, 2);
    EXPECT_EQ(screen().desk.floating[0].text, "\xE2\x88\x92" "1");
    EXPECT_NE(tarvoss::dumpState(g()).find("\"floating\":[{\"unit\":2"), std::string::npos);
    ASSERT_TRUE(hg.script("wait 1500"));
    EXPECT_TRUE(screen().desk.floating.empty());  // it rose and went
}

}  // namespace
}  // namespace turns_test
