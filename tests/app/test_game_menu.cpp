// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game menu over a paused battle: opening, the two toggles, resume, and quitting with
// the turn's timers still pending.
#include <gtest/gtest.h>

#include <string>

#include "screens/GameMenu.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "game/ValueFiles.h"
#include "battle/turns/BattleOpening.h"
#include "battle/input/CommandModes.h"
#include "game/TurnTimers.h"
#include "support/BattleFixture.h"

namespace {

using tarvoss::GameMenuScreen;

class GameMenuTest : public testing_support::BattleTest {
protected:
    // Red human against a Blue nobody plays, on a small plain world.
    void openBattle() {
        openCustom("HNNN", [this](tarvoss::Game&) {
            place("Tank01", "Red", 500, 500);
            place("Tank02", "Red", 600, 500);
            place("Tank01", "Blue", 2500, 2500);
        });
    }
    GameMenuScreen& menu() { return g().screens->gameMenu; }
    // The toggles are both named "On" or "Off", so they are tapped where they stand.
    void tapObject(const tv::DisplayObject& obj) {
        tv::Rect r = obj.screenBounds();
        ASSERT_TRUE(hg.script("tapat " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2)))
            << hg.error();
    }
    void tapSound() { tapObject(*menu().soundButton); }
    void tapMusic() { tapObject(*menu().musicButton); }
    bool menuOnScreen() { return menu().cover && menu().cover->isShown(); }
    void opensOverThePausedBattle(bool byKey);
};

// Opens the menu by the status bar's button or the back key, and checks the paused battle.
void GameMenuTest::opensOverThePausedBattle(bool byKey) {
    tarvoss::closeMainMenu(g());
    const int outsideBattle = g().app.activeListeners;
    openBattle();
    ASSERT_TRUE(tarvoss::humanHandlersAttached(g()));
    if (byKey) pressBack();
    else hg.tap("menuButton");

    EXPECT_TRUE(menuOnScreen());
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(unitsWithTouchHandler(), 0);
    EXPECT_EQ(g().app.toggleFrom, "Game");
    EXPECT_EQ(g().app.screen, "gameMenu");
    // Every handler of the battle is off; the menu's five taps are on.
    EXPECT_EQ(g().app.activeListeners, outsideBattle + 5);
    for (const char* name : {"resumeButton", "menuQuitButton", "menuHelpButton"})
        EXPECT_NE(shown(name), nullptr) << name;
    EXPECT_EQ(menu().soundButton->name, "Off");
    EXPECT_EQ(menu().musicButton->name, "Off");
    EXPECT_EQ(menu().soundButton->file, "btnSoundOff.png");
    EXPECT_EQ(menu().musicButton->file, "btnMusicOff.png");

    // A second back press reaches nothing: the key handler went with the battle's set.
    pressBack();
    EXPECT_EQ(g().app.activeListeners, outsideBattle + 5);
}

TEST_F(GameMenuTest, MenuButtonOpensTheMenuOverThePausedBattle) { opensOverThePausedBattle(false); }

TEST_F(GameMenuTest, BackKeyOpensTheMenuOverThePausedBattle) { opensOverThePausedBattle(true); }

TEST_F(GameMenuTest, TheMessageFadesOutOverTenSecondsAndStays) {
    openBattle();
    hg.tap("menuButton");
    auto message = menu().message;
    ASSERT_TRUE(message);
    EXPECT_GE(menu().messageNumber, 1);
    EXPECT_LE(menu().messageNumber, 28);
    EXPECT_GT(message->alpha, 0.9f);
    hg.advance(5000);
    EXPECT_NEAR(message->alpha, 0.5f, 0.05f);
    hg.advance(5100);
    EXPECT_FLOAT_EQ(message->alpha, 0.0f);
    EXPECT_EQ(message->parent(), &hg.pf().display.stage());  // still there until the menu closes
    hg.tap("resumeButton");
    EXPECT_EQ(message->parent(), nullptr);
}

TEST_F(GameMenuTest, ResumeGivesBackExactlyTheBattlesHandlers) {
    openBattle();
    hg.tap("armedButton");  // fire mode: resume must bring back the fire handlers
    int before = g().app.activeListeners;
    int unitHandlers = unitsWithTouchHandler();
    std::size_t frames = hg.pf().clock.frameListeners();
    hg.tap("menuButton");
    hg.tap("resumeButton");

    EXPECT_EQ(g().app.activeListeners, before);
    EXPECT_EQ(unitsWithTouchHandler(), unitHandlers);
    EXPECT_EQ(hg.pf().clock.frameListeners(), frames);
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(b().armed, 1);
    EXPECT_FALSE(menu().cover);
    for (const char* name : {"menuCover", "resumeButton", "menuQuitButton", "menuHelpButton", "menuMessage", "On", "Off"})
        EXPECT_EQ(shown(name), nullptr) << name;
    EXPECT_EQ(g().app.screen, "battle");
    pressBack();  // the back key works again
    EXPECT_TRUE(menuOnScreen());
}

// What "fxVol.data" holds, and the volume the unmute brings back from it.
struct UnmuteCase {
    const char* saved;  // nullptr: never written
    double unmuted;
};

TEST_F(GameMenuTest, MuteSilencesTheEffectsAndUnmuteReloadsTheSavedVolume) {
    const UnmuteCase cases[] = {{nullptr, 1}, {"0.4", 0.4}, {"1.5", 1.5}, {"-99", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "never saved");
        if (c.saved) tarvoss::saveValue(g(), "fxVol.data", c.saved);
        g().app.fxVol = 0.8;  // what was in force before: it comes back only from the file
        openBattle();
        hg.tap("menuButton");
        tapSound();
        EXPECT_EQ(g().app.fxVol, 0);
        EXPECT_EQ(hg.pf().audio.volume(1), 0);
        EXPECT_EQ(hg.pf().audio.volume(2), 0);
        EXPECT_EQ(menu().soundButton->name, "On");
        EXPECT_EQ(menu().soundButton->file, "btnSoundOn.png");
        EXPECT_TRUE(hg.hasConsoleLine("fxVol = 0"));

        tapSound();
        EXPECT_DOUBLE_EQ(g().app.fxVol, c.unmuted);
        EXPECT_FLOAT_EQ(hg.pf().audio.volume(1), static_cast<float>(c.unmuted));
        EXPECT_FLOAT_EQ(hg.pf().audio.volume(2), static_cast<float>(c.unmuted));
        EXPECT_EQ(menu().soundButton->name, "Off");
        EXPECT_TRUE(hg.hasConsoleLine("fxVol = " + tarvoss::formatValue(c.unmuted)));
        // Nothing is saved by the menu.
        EXPECT_EQ(tarvoss::loadValue(g(), "fxVol.data"), c.saved ? c.saved : "-99");
        hg.tap("resumeButton");
    }
}

TEST_F(GameMenuTest, MutedEffectsShowTheOnButtonAndASavedZeroStaysSilent) {
    tarvoss::saveValue(g(), "fxVol.data", "0");
    g().app.fxVol = 0;
    openBattle();
    hg.tap("menuButton");
    EXPECT_EQ(menu().soundButton->name, "On");
    tapSound();
    EXPECT_EQ(g().app.fxVol, 0);
    EXPECT_EQ(menu().soundButton->name, "Off");
    // The effects are still silent, so the next opening again offers to switch them on.
    hg.tap("resumeButton");
    hg.tap("menuButton");
    EXPECT_EQ(menu().soundButton->name, "On");
}

TEST_F(GameMenuTest, MusicPausesAndResumesAndThePauseOutlivesTheMenu) {
    openBattle();
    ASSERT_TRUE(hg.pf().audio.isPlaying(3));
    float volume = hg.pf().audio.volume(3);
    hg.tap("menuButton");
    tapMusic();
    EXPECT_FALSE(hg.pf().audio.isPlaying(3));
    EXPECT_EQ(menu().musicButton->name, "On");
    EXPECT_EQ(menu().musicButton->file, "btnMusicOn.png");
    hg.tap("resumeButton");
    EXPECT_FALSE(hg.pf().audio.isPlaying(3));

    hg.tap("menuButton");
    EXPECT_EQ(menu().musicButton->name, "On");
    tapMusic();
    EXPECT_TRUE(hg.pf().audio.isPlaying(3));
    EXPECT_EQ(menu().musicButton->name, "Off");
    EXPECT_EQ(hg.pf().audio.volume(3), volume);
    // The old buttons went with their handlers: still five tappable objects.
    EXPECT_EQ(hg.tappableNames().size(), 5u);
}

// As --nomusic leaves it: the music never started, so there is nothing to resume. The music
// button then starts it, for this run; no volume is saved by it.
TEST_F(GameMenuTest, MusicNeverStartedIsStartedByTheMusicButton) {
    hg.pf().audio.stop(3);
    openBattle();
    hg.pf().audio.takePlayed();
    hg.tap("menuButton");
    EXPECT_EQ(menu().musicButton->name, "On");
    tapMusic();
    EXPECT_TRUE(hg.pf().audio.isPlaying(3));
    EXPECT_EQ(menu().musicButton->name, "Off");
    const auto played = hg.pf().audio.takePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].file.find("menu_war_track.mp3"), std::string::npos);
    EXPECT_EQ(played[0].channel, 3);
    EXPECT_EQ(tarvoss::loadValue(g(), "musicVol.data"), "-99");
    tapMusic();  // and it pauses like any other music
    EXPECT_FALSE(hg.pf().audio.isPlaying(3));
}

// A mute in the menu is no saved volume: the options screen ends it, shows the saved volume
// and steps from there.
TEST_F(GameMenuTest, TheOptionsScreenEndsAMuteAndStepsTheSavedVolume) {
    const std::pair<const char*, const char*> cases[] = {{nullptr, "1.1"}, {"1", "1.1"}, {"0.4", "0.5"}};
    for (const auto& [saved, afterPlus] : cases) {
        SCOPED_TRACE(saved ? saved : "never saved");
        testing_support::HeadlessGame run;
        if (saved) tarvoss::saveValue(run.g(), "fxVol.data", saved);
        run.g().app.fxVol = saved ? std::stod(saved) : 1;
        tarvoss::closeMainMenu(run.g());
        run.g().battle.colour("Red").player = "Human";
        run.g().battle.colour("Blue").player = "Computer";
        run.g().battle.mapSelected = 1;
        tarvoss::addGameScreen(run.g());
        run.tap("menuButton");
        const auto& m = run.g().screens->gameMenu;
        tv::Rect r = m.soundButton->screenBounds();
        ASSERT_TRUE(run.script("tapat " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2)));
        ASSERT_EQ(run.g().app.fxVol, 0);
        run.tap("menuQuitButton");  // the battle is left muted
        run.tap("quitButton");      // the statistics lead to the main menu
        run.advance(3000);
        run.tap("optionsButton");
        run.advance(600);
        ASSERT_EQ(run.g().app.screen, "options");
        EXPECT_DOUBLE_EQ(run.g().app.fxVol, saved ? std::stod(saved) : 1);
        EXPECT_FLOAT_EQ(run.pf().audio.volume(1), static_cast<float>(run.g().app.fxVol));
        run.tap("fxPlus");
        EXPECT_EQ(tarvoss::loadValue(run.g(), "fxVol.data"), afterPlus);
    }
}

TEST_F(GameMenuTest, QuittingCancelsThePendingTimersAndLeavesForTheStatistics) {
    openBattle();
    int fired = 0;
    tarvoss::turnTimer(g(), 500, [&fired] { ++fired; });
    tarvoss::turnTimer(g(), 3000, [&fired] { ++fired; });
    hg.tap("menuButton");
    hg.tap("menuQuitButton");

    EXPECT_EQ(b().myTimers.size(), 0);
    EXPECT_EQ(b().myTimersN, 1);
    EXPECT_EQ(b().InfoBar, nullptr);
    EXPECT_FALSE(menu().cover);
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(g().app.screen, "stats");
    hg.advance(4000);
    EXPECT_EQ(fired, 0);
}

TEST_F(GameMenuTest, HelpFromTheMenuHandsTheBattleBackWhenItEnds) {
    openBattle();
    int before = g().app.activeListeners;
    hg.tap("menuButton");
    hg.tap("menuHelpButton");
    EXPECT_FALSE(menuOnScreen());
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    pressBack();  // the battle's keys stay off while the help runs
    EXPECT_FALSE(menuOnScreen());
    hg.advance(120000);
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(g().app.activeListeners, before);
}

}  // namespace
