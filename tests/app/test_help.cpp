// SPDX-License-Identifier: GPL-3.0-or-later
// The help: a show of 112 seconds over a picture of a battle, that takes no input and leaves
// nothing behind, ending where it was opened from.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screens/HelpTutorial.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "battle/input/CommandModes.h"
#include "support/HeadlessGame.h"
#include "support/BattleFixture.h"

using tarvoss::HelpMockup;
using testing_support::HeadlessGame;

namespace {

// Moves a headless game's clock through the help and checks what it shows and what it leaves
// behind. One test samples the opacity of the pictures step by step; the other two open the help
// by taps, from the main menu and from a battle's in-game menu, try to disturb it, and then step
// across its end. Those two count the stage's objects before opening and compare afterwards, so
// the baselines have to be read first. The end is kept as an absolute clock time, because the taps
// themselves use up some of it.
constexpr double kShowMs = 112000;
// The main menu fades this long before the help starts, so a tap on its button puts the end 500 +
// 112000 = 112500 ms away; from the in-game menu it is 112000.
constexpr double kMenuFadeMs = 500;

// The number means something only against another count from the same game: a leftover raises the
// later count whatever its name.
int objectsOnStage(HeadlessGame& game) {
    int n = 0;
    tv::forEachObject(game.pf().display.stage(), [&n](tv::DisplayObject&) { ++n; });
    return n;
}

// Looks by name at the stage's direct children alone, so it complements the count in
// objectsOnStage.
bool helpOnStage(HeadlessGame& game) {
    for (const auto& child : game.pf().display.stage().children())
        if (child->name == "helpScreen") return true;
    return false;
}

// Taps where the menu's buttons and the status bar's controls were, and the back key; a
// few frames go by.
void tapAround(HeadlessGame& game) {
    // The first three points are the places of the first, third and fourth menu buttons, at y =
    // 200 + 70 * i for i = 0, 2 and 3. ASSERT_TRUE returns from this helper alone, so the calling
    // test runs on after a failed script.
    ASSERT_TRUE(game.script("tapat 427 200\ntapat 427 340\ntapat 427 410\ntapat 35 40\ntapat 35 120\n"
                            "tapat 35 330\ntapat 35 440\ntapat 774 48\nkey back\nwait 20"))
        << game.error();
}

using Part = std::function<tv::DisplayObject*(HelpMockup&)>;
// Lets the table of moments name parts as text. Each entry reads its field when called, not when
// the map is built, so the one static map serves any HelpMockup. Look parts up with at(), which
// throws on a misspelled name.
const std::map<std::string, Part>& parts() {
// The field's name gives both the key and the member access, so the two cannot drift apart. The
// lambda's declared return type turns pointers to different picture classes into one base pointer.
#define HELP_PART(field) {#field, [](HelpMockup& m) -> tv::DisplayObject* { return m.field.get(); }}
    static const std::map<std::string, Part> all = {
        HELP_PART(ground),      HELP_PART(statusBar),     HELP_PART(turnSymbol),    HELP_PART(armedButton),
        HELP_PART(buyButton),   HELP_PART(unitA),         HELP_PART(unitB),         HELP_PART(blueTarget),
        HELP_PART(redBase),     HELP_PART(smoke),         HELP_PART(flames),        HELP_PART(oreField),
        HELP_PART(oreTruck),    HELP_PART(aimLine1),      HELP_PART(aimLine2),      HELP_PART(moveLine3),
        HELP_PART(moveLine4),   HELP_PART(arrow1),        HELP_PART(arrow2),        HELP_PART(arrow3),
        HELP_PART(arrowCaption1), HELP_PART(arrowCaption2), HELP_PART(arrowCaption3), HELP_PART(title),
        HELP_PART(objective),   HELP_PART(introduction),  HELP_PART(closing),       HELP_PART(caption),
    };
#undef HELP_PART
    return all;
}

// A part in neither list is not checked at that moment, so a part that must stay on has to be
// listed again in the later rows.
struct Moment {
    double atMs;  // after the help began: just before the end of a step's main fade
    std::vector<std::string> shown, hidden;
};

TEST(Help, EachStepShowsItsPicturesAndHidesThoseBefore) {
    HeadlessGame game;
    game.advance(2600);
    tarvoss::closeMainMenu(game.g());
    // Set by hand because helpSetup is called directly here, without the button tap that would
    // record it. That also leaves out the menu's fade, so time zero of the table is this call.
    game.g().app.toggleFrom = "MainMenu";
    tarvoss::helpSetup(game.g());

    // Rows must be in rising time, since the loop advances by the difference: from 7900 to 14900
    // it moves 7000 ms. The last row is 100 ms before the show ends, while the pictures still
    // exist.
    const Moment moments[] = {
        {2900, {"title"}, {"objective", "unitA", "caption"}},
        {7900, {"title", "objective"}, {"introduction"}},
        {14900, {"introduction"}, {"title", "objective", "arrow1"}},
        {19900, {"arrow1", "arrowCaption1"}, {"introduction", "arrow2", "unitA"}},
        {24900, {"arrow1", "arrow2", "arrowCaption2", "unitA", "unitB", "blueTarget"}, {"aimLine1"}},
        {29900, {"aimLine1", "caption", "blueTarget"}, {"arrow1", "arrow2", "arrowCaption1", "arrowCaption2"}},
        {34900, {"aimLine1", "caption"}, {"smoke"}},
        {39900, {"smoke", "caption"}, {"aimLine1", "aimLine2"}},
        {44900, {"smoke", "aimLine2"}, {"flames"}},
        {49900, {"flames", "blueTarget", "unitA"}, {"smoke", "aimLine2"}},
        {54900, {"unitB", "caption"}, {"flames", "blueTarget", "unitA", "moveLine3"}},
        {62900, {"moveLine3"}, {"moveLine4"}},
        {67900, {"moveLine3", "caption"}, {"moveLine4"}},
        {72900, {"moveLine4", "unitB"}, {"moveLine3", "redBase"}},
        {77900, {"redBase", "buyButton", "caption"}, {"unitB", "moveLine4", "arrow3"}},
        {82900, {"arrow3", "arrowCaption3", "redBase"}, {"caption"}},
        {87900, {"caption", "buyButton"}, {"arrow3", "arrowCaption3", "redBase", "oreField"}},
        {92900, {"oreField"}, {"oreTruck"}},
        {100900, {"oreField", "oreTruck"}, {"closing"}},
        {105900, {"oreField", "oreTruck", "caption"}, {"closing"}},
        {111900, {"closing", "buyButton"}, {"oreField", "oreTruck", "caption"}},
    };
    double now = 0;
    for (const Moment& at : moments) {
        game.advance(at.atMs - now);
        now = at.atMs;
        HelpMockup& m = game.g().screens->help;
        // The parts are dereferenced below, so the test stops here if the show has already been
        // taken down.
        ASSERT_TRUE(m.gameMenuGroup) << "at " << at.atMs;
        for (const char* always : {"ground", "statusBar", "turnSymbol", "armedButton"})
            EXPECT_FLOAT_EQ(parts().at(always)(m)->alpha, 1) << always << " at " << at.atMs;
        // A picture fading in is not quite opaque 100 ms before its fade ends, hence the 0.9.
        // Hidden parts must be at exactly 0, so their fade-out has to be over by then.
        for (const auto& name : at.shown) EXPECT_GT(parts().at(name)(m)->alpha, 0.9f) << name << " at " << at.atMs;
        for (const auto& name : at.hidden) EXPECT_EQ(parts().at(name)(m)->alpha, 0) << name << " at " << at.atMs;
    }
}

// Runs the game on to the given time of the game clock.
void advanceTo(HeadlessGame& game, double ms) { game.advance(ms - game.pf().clock.nowMs()); }

TEST(Help, FromTheMainMenuTakesNoInputAndEndsOnTheMenuLeavingNothing) {
    HeadlessGame game;
    game.advance(2600);
    // Taken once the intro is over, so it includes the bullet holes and buttons that the menu must
    // show again at the end.
    const int menuObjects = objectsOnStage(game);
    game.tap("helpButton");
    const double end = game.pf().clock.nowMs() + kMenuFadeMs + kShowMs;
    game.advance(kMenuFadeMs + 20);
    ASSERT_EQ(game.g().app.screen, "help");
    EXPECT_TRUE(game.tappableNames().empty());
    EXPECT_EQ(game.g().app.activeListeners, 0);
    tapAround(game);
    EXPECT_EQ(game.g().app.screen, "help");
    EXPECT_EQ(game.pf().clock.pendingTimers(), 0u);  // the show runs on fades alone

    // Taps are tried again close to the end, where one that got through could cut the show short
    // or act on the menu coming back.
    advanceTo(game, end - 2000);
    tapAround(game);  // the taps take a few frames each
    // The two checks, 50 ms either side of the computed end, hold the show's length to a window of
    // 100 ms.
    advanceTo(game, end - 50);
    EXPECT_EQ(game.g().app.screen, "help");
    advanceTo(game, end + 50);
    EXPECT_EQ(game.g().app.screen, "mainMenu");
    game.advance(50);
    EXPECT_EQ(game.tappableNames(),
              (std::vector<std::string>{"campaignButton", "skirmishButton", "optionsButton", "helpButton", "onlineButton"}));
    EXPECT_FALSE(helpOnStage(game));
    EXPECT_FALSE(game.g().screens->help.gameMenuGroup);
    EXPECT_EQ(objectsOnStage(game), menuObjects);
    EXPECT_EQ(game.pf().clock.pendingTimers(), 0u);
    EXPECT_EQ(game.pf().clock.activeTweens(), 0u);
}

// Adds nothing to BattleTest but a suite name: GoogleTest does not allow TEST and TEST_F in one
// suite, and Help already uses TEST.
class HelpFromBattle : public testing_support::BattleTest {};

TEST_F(HelpFromBattle, EndsOnTheBattleWithTheTurnGoingOnAndNothingLeft) {
    hg.advance(2600);  // the main menu's intro has run: its timers are not counted below
    openCustom("HHNN", [this](tarvoss::Game&) {
        place("Tank01", "Red", 500, 500);
        place("Tank01", "Blue", 2500, 2500);
    });
    hg.advance(100);
    // All baselines are read before the in-game menu opens, since the help must give back the
    // running battle and not the paused one.
    const int objects = objectsOnStage(hg);
    const auto timers = hg.pf().clock.pendingTimers();
    const auto tweens = hg.pf().clock.activeTweens();
    const int handlers = g().app.activeListeners;
    const float unitX = unit(1).x();

    hg.tap("menuButton");
    hg.tap("menuHelpButton");
    // No menu fade is added: the screen is already the help right after the tap.
    const double end = hg.pf().clock.nowMs() + kShowMs;
    ASSERT_EQ(g().app.screen, "help");
    EXPECT_EQ(g().app.toggleFrom, "Game");
    // Unit 1's handlers should be off, so the drag is compared with unitX only after the battle is
    // back.
    ASSERT_TRUE(hg.script("dragunit 1 150 0\nwait 1000")) << hg.error();
    tapAround(hg);  // the back key among them: the in-game menu stays shut
    EXPECT_FALSE(g().screens->gameMenu.cover);
    EXPECT_EQ(g().app.screen, "help");
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));

    advanceTo(hg, end - 50);
    EXPECT_EQ(g().app.screen, "help");
    advanceTo(hg, end + 50);
    EXPECT_EQ(g().app.screen, "battle");
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
    EXPECT_EQ(unit(1).x(), unitX);  // the drag during the show moved nothing
    EXPECT_EQ(g().app.activeListeners, handlers);
    EXPECT_FALSE(helpOnStage(hg));
    EXPECT_EQ(objectsOnStage(hg), objects);
    EXPECT_EQ(hg.pf().clock.pendingTimers(), timers);
    EXPECT_EQ(hg.pf().clock.activeTweens(), tweens);

    // Comes last because it opens the in-game menu, which would upset the counts compared above.
    pressBack();  // the battle's keys work again
    EXPECT_TRUE(g().screens->gameMenu.cover);
}

}  // namespace
