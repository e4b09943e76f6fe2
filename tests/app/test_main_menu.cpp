// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Checks the main menu on a headless game by moving its clock and tapping: the timed intro, the
// fade that follows a tap, and the showings after the first. The intro brings three bullet holes
// and then the buttons, so tests that need buttons first advance to 2600 ms, past the last step at
// about 2500. A tap detaches the handlers at once but changes the screen only after the fade, so
// tests look at both moments. These names are also the failure labels of the last test, whose
// button array must keep the same order.
const std::vector<std::string> kButtons = {"campaignButton", "skirmishButton", "optionsButton", "helpButton"};
// What takes taps on the menu: the four buttons, then ONLINE beside them.
const std::vector<std::string> kMenuTaps = {"campaignButton", "skirmishButton", "optionsButton", "helpButton",
                                            "onlineButton"};

// The null check lets this be asked before the intro has made a hole.
int holesShown(HeadlessGame& game) {
    int n = 0;
    for (auto& hole : game.g().screens->mainMenu.bulletHoles)
        if (hole && hole->isShown()) ++n;
    return n;
}

// Counts over everything the game has played so far, so a second showing that fired again would
// give 2. The file is matched as a substring, which allows for a folder in front of it.
int rifleShots(HeadlessGame& game) {
    auto played = game.pf().audio.played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const tv::PlayedSound& s) {
        return s.file.find("gunshots_x3_rifle_exterior.mp3") != std::string::npos;
    }));
}

}  // namespace

TEST(MainMenu, IntroShowsHolesThenButtonsAtTheirTimes) {
    HeadlessGame game;
    struct Step {
        double atMs;
        int holes;
        bool buttons;
    };
    // Each event is caught between two samples: the first hole comes after 770 and by 820 ms, the
    // buttons after 2470 and by 2520. Keep the rows in rising time, because each advance is the
    // difference to the row before.
    const Step steps[] = {{770, 0, false}, {820, 1, false}, {1380, 1, false}, {1420, 2, false}, {2080, 2, false},
                          {2120, 3, false}, {2470, 3, false}, {2520, 3, true}};
    double now = 0;
    for (const auto& s : steps) {
        game.advance(s.atMs - now);
        now = s.atMs;
        EXPECT_EQ(holesShown(game), s.holes) << "at " << s.atMs;
        EXPECT_EQ(game.tappableNames().size(), s.buttons ? 5u : 0u) << "at " << s.atMs;
    }
    EXPECT_EQ(rifleShots(game), 1);
    EXPECT_EQ(game.tappableNames(), kMenuTaps);
    EXPECT_EQ(game.g().app.activeListeners, 5);
}

TEST(MainMenu, TapsBeforeTheButtonsDoNothing) {
    HeadlessGame game;
    game.advance(1000);
    // These are the places where the first two buttons will stand, at y = 200 and 270.
    EXPECT_TRUE(game.script("tapat 427 200\ntapat 427 270\nwait 100"));
    EXPECT_EQ(game.g().app.screen, "mainMenu");
    game.advance(2000);
    // A tap that had counted would leave the screen unchanged until the fade ended, so the menu is
    // looked at again once the intro is over: all five taps must be there.
    EXPECT_EQ(game.tappableNames().size(), 5u);
}

TEST(MainMenu, OnlyTheFirstOfTwoQuickTapsCounts) {
    HeadlessGame game;
    game.advance(2600);
    auto* skirmish = game.g().screens->mainMenu.skirmishButton.get();
    auto* options = game.g().screens->mainMenu.optionsButton.get();
    ASSERT_TRUE(skirmish && options);
    // Both places are read before either tap, and both taps go into one script, so no time is
    // advanced by the test between them.
    tv::Rect a = skirmish->screenBounds(), b = options->screenBounds();
    std::string taps = "tapat " + std::to_string(a.x + a.w / 2) + " " + std::to_string(a.y + a.h / 2) + "\n" +
                       "tapat " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2) + "\n";
    ASSERT_TRUE(game.script(taps));
    EXPECT_EQ(game.g().app.activeListeners, 0);  // all four detached on the first tap
    EXPECT_EQ(game.g().app.toggleFrom, "MainMenu");
    game.advance(400);
    // 400 ms after the taps the fade still runs; at 600 it is over. The screen reached then is the
    // skirmish button's, not the options screen.
    EXPECT_EQ(game.g().app.screen, "mainMenu");
    EXPECT_TRUE(game.g().screens->mainMenu.gameMenuGroup != nullptr);  // still fading
    game.advance(200);
    EXPECT_EQ(game.g().app.screen, "gameSetup");
}

TEST(MainMenu, LaterShowingsAreCompleteAtOnceAndSilent) {
    HeadlessGame game;
    game.advance(2600);
    tarvoss::closeMainMenu(game.g());
    tarvoss::mainMenu(game.g());  // as when a screen goes back to the menu
    // In the first showing 50 ms would show no hole at all, so three holes and all buttons prove
    // that the intro was skipped.
    game.advance(50);
    EXPECT_EQ(holesShown(game), 3);
    EXPECT_EQ(game.tappableNames(), kMenuTaps);
    EXPECT_EQ(rifleShots(game), 1);
}

TEST(MainMenu, EachShowingTurnsTheHolesAnew) {
    HeadlessGame game;
    game.advance(2600);
    float first[3];
    // The angles are copied as numbers, because the array is read again after the menu has been
    // rebuilt.
    for (int i = 0; i < 3; ++i) first[i] = game.g().screens->mainMenu.bulletHoles[i]->rotation;
    tarvoss::closeMainMenu(game.g());
    tarvoss::mainMenu(game.g());
    game.advance(50);
    int same = 0;
    for (int i = 0; i < 3; ++i) same += game.g().screens->mainMenu.bulletHoles[i]->rotation == first[i];
    // One or two holes may land on their old angle by chance; only all three unchanged fails.
    EXPECT_LT(same, 3);
}

// ONLINE comes beside the buttons, which keep the places they had without it, and leads to the
// lobby like any button, after the menu's fade.
TEST(MainMenu, OnlineStandsBesideTheFourButtonsAndOpensTheLobby) {
    HeadlessGame game;
    game.advance(2600);
    auto& menu = game.g().screens->mainMenu;
    const tv::Image* buttons[4] = {menu.campaignButton.get(), menu.skirmishButton.get(), menu.optionsButton.get(),
                                   menu.helpButton.get()};
    ASSERT_TRUE(menu.onlineButton);
    const tv::Rect online = menu.onlineButton->drawnScreenBounds();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(buttons[i]);
        // Places are fixed numbers, so a layout that moved the buttons to make room for ONLINE
        // fails: x stays 427, and y runs 200, 270, 340, 410.
        EXPECT_FLOAT_EQ(buttons[i]->x, 427) << kButtons[i];
        EXPECT_FLOAT_EQ(buttons[i]->y, 200 + 70 * i) << kButtons[i];
        EXPECT_FLOAT_EQ(buttons[i]->xScale, 0.8f) << kButtons[i];
        const tv::Rect b = buttons[i]->screenBounds();
        // Two rectangles are apart if any one of the four sides separates them; edges that just
        // touch count as apart.
        EXPECT_TRUE(online.x >= b.x + b.w || online.x + online.w <= b.x || online.y >= b.y + b.h ||
                    online.y + online.h <= b.y)
            << "ONLINE covers " << kButtons[i];
    }
    EXPECT_LE(online.x + online.w, 854);
    game.tap("onlineButton");
    EXPECT_EQ(game.g().app.activeListeners, 0);  // every menu button went quiet at once
    game.advance(600);
    EXPECT_EQ(game.g().app.screen, "lobby");
}
