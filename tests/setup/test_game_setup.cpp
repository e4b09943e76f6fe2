// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/MainMenu.h"
#include "driver/StateDump.h"
#include "screens/GameSetup.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Drives the game setup screen in a headless game by tapping shown objects by name, then checks
// both the battle state and what is drawn, since a tap has to change the two together. A test
// normally calls open() first, which swaps the main menu for the setup screen, and lets game time
// pass where a fade or a timer is involved. Tap counts are relative to the defaults that opening
// sets, such as Human for a colour's kind, so the order of taps matters. The parameterised cases
// reuse the same fixture for settings that Start refuses.
class GameSetupTest : public ::testing::Test {
protected:
    HeadlessGame hg;
    tarvoss::Game& g() { return hg.g(); }
    // Gives the live state by reference, so a test can spoil a value before the screen opens and
    // read it again after a tap.
    tarvoss::ColourState& colour(const char* name) { return g().battle.colour(name); }

    // The menu is closed before the setup screen is built, so the handler count of 14 checked
    // below holds the setup screen's handlers alone.
    void open() {
        tarvoss::closeMainMenu(g());
        tarvoss::gameSetup(g());
    }
    // Null means that nothing of that name is on the screen; the tests use this to check that a
    // thing has gone.
    tv::DisplayObject* shown(const std::string& name) { return tarvoss::findShownObject(g(), name); }
    // The cast gives null both for a missing object and for one that is not a text. A reference
    // cannot express that, so it throws, and gtest reports a failed test instead of a null access.
    tv::Text& text(const std::string& name) {
        auto* t = dynamic_cast<tv::Text*>(shown(name));
        if (!t) throw std::runtime_error("no text " + name);
        return *t;
    }
    // A missing object or one that is not an image gives an empty name, so a comparison with a
    // file name fails without a crash.
    std::string picture(const std::string& name) {
        auto* img = dynamic_cast<tv::Image*>(shown(name));
        return img ? img->file : "";
    }
    void taps(const std::string& name, int n) {
        for (int i = 0; i < n; ++i) hg.tap(name);
    }
    // Accepts a band of reds instead of one exact colour: 200, 40, 40 passes, while 255, 255, 255
    // fails on green and blue.
    bool redInk(const std::string& name) {
        const tv::Color c = text(name).color;
        return c.r > 180 && c.g < 60 && c.b < 60;
    }
    // Takes four tap counts in the order Red, Blue, Yellow, Green, and indexes them unchecked, so
    // four must be given. The rows must still stand at Human: in the plain setup {0, 1, 2, 2} then
    // makes Red Human, Blue Computer and the other two None.
    void setKinds(const std::vector<int>& tapsPerRow) {
        const char* rows[4] = {"kindRed", "kindBlue", "kindYellow", "kindGreen"};
        for (int i = 0; i < 4; ++i) taps(rows[i], tapsPerRow[static_cast<std::size_t>(i)]);
    }
};

TEST_F(GameSetupTest, OpeningResetsEverySettingAndCountsItsHandlers) {
    // These values differ from the defaults on purpose: what is read after open() can then only
    // come from the reset.
    colour("Blue").player = "None";
    colour("Green").team = tarvoss::Team::B;
    g().battle.FogOfWarFlag = 0;
    g().battle.diffStatus = 7;
    g().battle.mapSelected = 9;
    open();
    EXPECT_EQ(g().app.screen, "gameSetup");
    for (const char* c : tarvoss::BattleState::kColours) {
        EXPECT_EQ(colour(c).player, "Human") << c;
        EXPECT_EQ(colour(c).team, tarvoss::Team::None) << c;
        EXPECT_EQ(picture(std::string("kind") + c), "iconHuman.png");
        EXPECT_FALSE(redInk(std::string("team") + c + "Text"));
    }
    EXPECT_EQ(g().battle.FogOfWarFlag, 1);
    EXPECT_EQ(picture("fogSwitch"), "buttonOn.png");
    EXPECT_EQ(g().battle.diffStatus, 1);
    EXPECT_EQ(text("difficultyText").text(), "1");
    EXPECT_EQ(g().battle.mapSelected, 1);
    EXPECT_EQ(text("mapName").text(), "The Bushland");
    EXPECT_EQ(text("mapDescription").text(), "A close quarters, small map.\nGood for learning the game.");
    EXPECT_EQ(text("computerKind").text(), "Computer: Standard");
    // Four kind toggles, four alliance toggles, fog, difficulty, map, the computer, Start and Back.
    EXPECT_EQ(g().app.activeListeners, 14);
}

TEST_F(GameSetupTest, TogglesCycleThroughTheirValues) {
    open();
    // The row opens at Human, so the first tap gives Computer and the third closes the circle.
    const std::pair<const char*, const char*> kinds[] = {
        {"Computer", "iconComputer.png"}, {"None", "iconNone.png"}, {"Human", "iconHuman.png"}};
    for (const auto& [kind, icon] : kinds) {
        hg.tap("kindYellow");
        EXPECT_EQ(colour("Yellow").player, kind);
        EXPECT_EQ(picture("kindYellow"), icon);
    }
    // Green starts with no alliance, drawn as "-", so the third tap is the one that returns to it.
    for (const char* team : {"A", "B", "-"}) {
        hg.tap("teamGreen");
        EXPECT_EQ(tarvoss::teamName(colour("Green").team), team);
        EXPECT_EQ(text("teamGreenText").text(), team);
    }
    hg.tap("fogSwitch");
    EXPECT_EQ(g().battle.FogOfWarFlag, 0);
    EXPECT_EQ(picture("fogSwitch"), "buttonOff.png");
    hg.tap("fogSwitch");
    EXPECT_EQ(g().battle.FogOfWarFlag, 1);
    EXPECT_EQ(picture("fogSwitch"), "buttonOn.png");

    // Difficulty opens at 1, so nine taps reach 10, the highest value, and the next tap wraps to
    // 1.
    taps("difficulty", 9);
    EXPECT_EQ(g().battle.diffStatus, 10);
    EXPECT_EQ(text("difficultyText").text(), "10");
    EXPECT_EQ(text("difficultyText").fontSize, 30);  // two digits fit the box smaller
    hg.tap("difficulty");
    EXPECT_EQ(g().battle.diffStatus, 1);
    EXPECT_EQ(text("difficultyText").text(), "1");
    EXPECT_EQ(text("difficultyText").fontSize, 40);

    // One choice for every computer colour of the battle.
    for (const char* kind : {"Veteran", "Standard"}) {
        // The screen opens on Standard, so the first tap shows Veteran and the second comes back.
        hg.tap("computerKind");
        EXPECT_EQ(text("computerKind").text(), std::string("Computer: ") + kind);
        for (const char* c : tarvoss::BattleState::kColours) EXPECT_EQ(colour(c).computer, kind) << c;
    }
}

TEST_F(GameSetupTest, TheMapStepsForwardAndComesBackToTheFirst) {
    open();
    hg.tap("mapName");
    EXPECT_EQ(g().battle.mapSelected, 2);
    EXPECT_EQ(text("mapName").text(), "Pigs in the Middle");
    EXPECT_EQ(text("mapDescription").text(),
              "Players in the middle of the map\ndefend against those on the\nedge of the map.");
    // From map 2, five taps reach 7; six more pass 12 and wrap to 1.
    taps("mapName", 5);
    EXPECT_EQ(g().battle.mapSelected, 7);
    EXPECT_EQ(text("mapName").text(), "Random Map Generator");
    taps("mapName", 6);
    EXPECT_EQ(g().battle.mapSelected, 1);
    EXPECT_EQ(text("mapName").text(), "The Bushland");
}

TEST_F(GameSetupTest, MapsTwoAndNineLockAlliancesAndThreeAndTenLiftTheLocks) {
    open();
    // Red, Blue and Green get alliances and Yellow none, so that map 2 has to change both colours
    // it locks: Blue from B to A and Yellow from none to A.
    hg.tap("teamRed");     // A
    taps("teamBlue", 2);   // B
    hg.tap("teamGreen");   // A
    hg.tap("mapName");     // map 2
    EXPECT_EQ(colour("Blue").team, tarvoss::Team::A);
    EXPECT_EQ(colour("Yellow").team, tarvoss::Team::A);
    EXPECT_TRUE(redInk("teamBlueText"));
    EXPECT_TRUE(redInk("teamYellowText"));
    hg.tap("teamBlue");    // locked: no change
    EXPECT_EQ(colour("Blue").team, tarvoss::Team::A);
    EXPECT_EQ(text("teamBlueText").text(), "A");
    hg.tap("teamRed");     // Red stays the player's to choose
    EXPECT_EQ(colour("Red").team, tarvoss::Team::B);
    EXPECT_EQ(colour("Green").team, tarvoss::Team::A);
    EXPECT_FALSE(redInk("teamRedText"));

    hg.tap("mapName");     // map 3
    // Lifting a lock clears the forced alliance; Blue does not get back the B chosen before map 2.
    // Red and Green, which were not locked, keep theirs.
    EXPECT_EQ(colour("Blue").team, tarvoss::Team::None);
    EXPECT_EQ(colour("Yellow").team, tarvoss::Team::None);
    EXPECT_FALSE(redInk("teamBlueText"));
    hg.tap("teamBlue");
    EXPECT_EQ(colour("Blue").team, tarvoss::Team::A);
    EXPECT_EQ(colour("Red").team, tarvoss::Team::B);
    EXPECT_EQ(colour("Green").team, tarvoss::Team::A);

    taps("mapName", 6);    // map 9
    const char* expected[4] = {"A", "B", "B", "B"};
    const char* names[4] = {"Red", "Blue", "Yellow", "Green"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tarvoss::teamName(colour(names[i]).team), expected[i]);
        EXPECT_TRUE(redInk(std::string("team") + names[i] + "Text"));
        // One more tap on a locked row must leave its alliance alone; the value is compared again
        // for that reason.
        hg.tap(std::string("team") + names[i]);
        EXPECT_EQ(tarvoss::teamName(colour(names[i]).team), expected[i]) << "locked " << names[i];
    }
    hg.tap("mapName");     // map 10
    // Red held B before map 9 and still ends with none: all four were locked there, so all four
    // are cleared.
    for (const char* name : names) {
        EXPECT_EQ(colour(name).team, tarvoss::Team::None);
        EXPECT_FALSE(redInk(std::string("team") + name + "Text"));
    }
    hg.tap("teamYellow");
    EXPECT_EQ(colour("Yellow").team, tarvoss::Team::A);
}

struct RefusedCase {
    // Also becomes part of the gtest test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* what;
    std::vector<int> kindTaps;  // taps on each row's kind toggle: 1 Computer, 2 None
    // Compared exactly, with its leading spaces.
    const char* warning;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RefusedSettings : public GameSetupTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettings, StartWarnsFadeInStayAndLeaveTheScreenAsItWas) {
    const RefusedCase& c = GetParam();
    open();
    setKinds(c.kindTaps);
    // Moves off the default map, so the later check for map 2 shows that the refusal kept the
    // settings and did not reset the screen.
    hg.tap("mapName");
    hg.tap("startButton");
    ASSERT_NE(shown("warningText"), nullptr);
    EXPECT_EQ(text("warningText").text(), c.warning);
    tv::DisplayObject* panel = shown("warning");
    ASSERT_NE(panel, nullptr);
    hg.advance(500);
    EXPECT_NEAR(panel->alpha, 0.5, 0.05);  // fading in over a second
    hg.tap("startButton");                 // ignored while the warning shows
    hg.advance(1000);
    EXPECT_FLOAT_EQ(panel->alpha, 1);
    // The waits add up to 500 + 1000 + 1300 = 2800 ms here, inside the one-second fade and the two
    // seconds after it; the next 250 bring 3050, past the end.
    hg.advance(1300);
    EXPECT_EQ(shown("warning"), panel);  // still up two seconds after the fade, and still the first one
    hg.advance(250);
    EXPECT_EQ(shown("warning"), nullptr);
    EXPECT_EQ(g().app.screen, "gameSetup");
    EXPECT_EQ(g().battle.mapSelected, 2);
    EXPECT_EQ(g().app.activeListeners, 14);
}

// A lone computer breaks both rules, too few players and no human, and the warning about players
// is the one expected. Four computers are enough players, so there the missing human is reported.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedSettings,
    ::testing::Values(RefusedCase{"OnePlayer", {0, 2, 2, 2}, "    Add more players!"},
                      RefusedCase{"OneComputer", {1, 2, 2, 2}, "    Add more players!"},
                      RefusedCase{"FourComputers", {1, 1, 1, 1}, "Need a human player!"}),
    [](const auto& info) { return std::string(info.param.what); });

// Back is the way out whatever the settings, also while Start's warning is on the screen.
TEST_F(GameSetupTest, BackAlwaysLeavesForTheMainMenu) {
    struct Case {
        const char* what;
        std::vector<int> kindTaps;
        // Set only with settings that Start refuses; with a good game the same tap would begin the
        // battle.
        bool warningFirst;
    };
    const Case cases[] = {
        {"one player", {0, 2, 2, 2}, false},
        {"four computers", {1, 1, 1, 1}, false},
        {"one player, warning up", {0, 2, 2, 2}, true},
        {"a good game", {0, 1, 2, 2}, false},
    };
    for (const Case& c : cases) {
        // A new game for each case, because a case ends in the main menu and the next needs the
        // default kinds again.
        HeadlessGame fresh;
        tarvoss::closeMainMenu(fresh.g());
        tarvoss::gameSetup(fresh.g());
        const char* rows[4] = {"kindRed", "kindBlue", "kindYellow", "kindGreen"};
        for (int i = 0; i < 4; ++i)
            for (int t = 0; t < c.kindTaps[static_cast<std::size_t>(i)]; ++t) fresh.tap(rows[i]);
        if (c.warningFirst) fresh.tap("startButton");
        fresh.tap("backButton");
        EXPECT_EQ(tarvoss::findShownObject(fresh.g(), "warning") != nullptr, c.warningFirst) << c.what;
        EXPECT_EQ(fresh.g().app.activeListeners, 0) << c.what << ": every handler of the screen is off during the fade";
        fresh.advance(600);
        EXPECT_EQ(fresh.g().app.screen, "mainMenu") << c.what;
        EXPECT_EQ(tarvoss::findShownObject(fresh.g(), "gameSetupGroup"), nullptr) << c.what;
        fresh.advance(3000);  // the warning's own timer finds nothing left to remove
        EXPECT_EQ(fresh.g().app.screen, "mainMenu") << c.what;
    }
}

TEST_F(GameSetupTest, AfterAWarningAnAddedPlayerLetsTheGameStart) {
    open();
    setKinds({0, 2, 2, 2});
    hg.tap("startButton");
    // Outlasts the three seconds of the warning; until it is gone, Start ignores taps.
    hg.advance(3100);
    hg.tap("kindBlue");  // None -> Human
    hg.tap("startButton");
    EXPECT_EQ(shown("warning"), nullptr);
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "battle");
}

TEST_F(GameSetupTest, StartWithOneHumanAndOneComputerOpensTheBattle) {
    open();
    setKinds({0, 1, 2, 2});
    hg.tap("fogSwitch");
    // Four taps from 1 give the 5 that the battle must still hold after the change of screen.
    taps("difficulty", 4);
    hg.tap("startButton");
    hg.advance(300);
    EXPECT_EQ(g().app.screen, "gameSetup");  // fading
    hg.advance(300);
    EXPECT_EQ(g().app.screen, "battle");
    EXPECT_EQ(g().battle.Map, "Level01");
    EXPECT_EQ(colour("Blue").player, "Computer");
    EXPECT_EQ(colour("Yellow").player, "None");
    EXPECT_EQ(g().battle.FogOfWarFlag, 0);
    EXPECT_EQ(g().battle.diffStatus, 5);
    EXPECT_EQ(shown("gameSetupGroup"), nullptr);
    EXPECT_NE(shown("turnSymbol"), nullptr);
}

TEST_F(GameSetupTest, StartOnTheRandomMapOpensItsOptions) {
    open();
    // Six taps from map 1 reach 7, the random map, where Start leads to a further screen and not
    // straight to the battle.
    taps("mapName", 6);
    hg.tap("startButton");
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "randomMapOptions");
    EXPECT_EQ(g().battle.mapSelected, 7);
}

TEST_F(GameSetupTest, TheMainMenusSkirmishButtonOpensTheScreen) {
    // Begins in the main menu that the game starts with, so open(), which would close it, is not
    // called.
    hg.advance(2600);
    hg.tap("skirmishButton");
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "gameSetup");
    EXPECT_NE(shown("startButton"), nullptr);
    hg.tap("backButton");
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "mainMenu");
    hg.advance(100);
    EXPECT_EQ(g().app.activeListeners, 5);  // only the menu's buttons and ONLINE are left
}

}  // namespace

namespace {

// The map card tells its place in the list and shows the map as its builder lays it, without
// drawing on the game's random numbers (the battle to come is the same with or without it).
TEST_F(GameSetupTest, TheMapShowsItsNumberAndAPreviewBuiltApart) {
    open();
    EXPECT_EQ(text("mapNumber").text(), "1 / 12");
    for (int map = 2; map <= 12; ++map) {
        // Taken just before the tap, so a difference afterwards can only come from stepping the
        // map and building its preview. The unit count does the same for units that might slip
        // into the battle.
        const auto random = g().pf.random.state();
        const auto units = g().battle.tankObjects.size();
        hg.tap("mapName");
        EXPECT_EQ(text("mapNumber").text(), std::to_string(map) + " / 12");
        EXPECT_EQ(g().pf.random.state(), random) << map;
        EXPECT_EQ(g().battle.tankObjects.size(), units) << map;
        auto* preview = shown("mapPreview");
        ASSERT_NE(preview, nullptr) << map;
        tv::Rect r = preview->screenBounds();
        EXPECT_LE(r.w, 190) << map;  // within its place, give or take a tree turned at the edge
        EXPECT_LE(r.h, 130) << map;
        int starts = 0;
        // A comparison adds 1 for a marker that is shown and 0 for one that is not, so 4 means
        // that no colour lacks its start.
        for (const char* c : {"Red", "Blue", "Yellow", "Green"}) starts += shown(std::string("previewStart") + c) != nullptr;
        EXPECT_EQ(starts, 4) << map;  // everyone plays by default
    }
    hg.tap("mapName");
    EXPECT_EQ(text("mapNumber").text(), "1 / 12");
}

}  // namespace

// Opened for a game of the lobby, a colour's kind also takes "Online", marked over the human's
// icon; the players' count and the checks go as for a human, and Start and Back lead back.
TEST_F(GameSetupTest, FromTheLobbyTheKindTakesOnlineAndStartGoesBack) {
    tarvoss::closeMainMenu(g());
    // Filled with Blue's kind inside the callback, so one value shows both that Start called back
    // and that the choice was still in place then.
    std::string started;
    int backs = 0;
    tarvoss::onlineGameSetup(
        g(), [&](tarvoss::Game& game) { started = game.battle.colour("Blue").player; },
        [&](tarvoss::Game&) { ++backs; });
    // Online comes first after Human, so Computer and None cost one tap more than in the plain
    // setup. The fourth tap returns Blue to Human, which setKinds below relies on.
    const std::vector<std::string> cycle = {"Online", "Computer", "None", "Human"};
    for (const std::string& kind : cycle) {
        hg.tap("kindBlue");
        EXPECT_EQ(colour("Blue").player, kind);
        EXPECT_EQ(picture("kindBlue"), kind == "Computer" ? "iconComputer.png" : kind == "None" ? "iconNone.png" : "iconHuman.png");
        EXPECT_EQ(shown("onlineBlue") != nullptr, kind == "Online") << kind;
    }
    setKinds({0, 1, 3, 3});  // Red here, Blue online, nobody else
    EXPECT_EQ(colour("Blue").player, "Online");
    // One human and one online player pass the check for enough players, so no warning holds Start
    // back.
    hg.tap("startButton");
    hg.advance(600);
    EXPECT_EQ(started, "Online");
    EXPECT_EQ(backs, 0);

    // The plain setup never offers it.
    open();
    // Blue was left at Online; one tap giving Computer shows that opening put it back to Human and
    // that Online is no longer in the cycle.
    hg.tap("kindBlue");
    EXPECT_EQ(colour("Blue").player, "Computer");
    EXPECT_EQ(shown("onlineBlue"), nullptr);
}
