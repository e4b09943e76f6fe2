// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/MainMenu.h"
#include "driver/StateDump.h"
#include "screens/GameSetup.h"
#include "screens/RandomMapScreen.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Drives the random map options screen through a headless game: taps go in by object name, and the
// checks compare the texts shown with the options record behind them. Each test has a HeadlessGame
// of its own, so changed options don't carry over from one test to the next. open() closes the
// main menu before it builds the screen; the test that starts from the setup screen skips it and
// arrives by the start button. The cycle tests share one body, run once for each row with the
// texts expected after each tap.
class RandomMapScreenTest : public ::testing::Test {
protected:
    HeadlessGame hg;
    tarvoss::Game& g() { return hg.g(); }
    tarvoss::RandomMapOptions& options() { return g().randomMapOptions; }

    void open() {
        tarvoss::closeMainMenu(g());
        tarvoss::randomMapOptions(g());
    }
    tv::DisplayObject* shown(const std::string& name) { return tarvoss::findShownObject(g(), name); }
    std::string value(const std::string& name) {
        auto* t = dynamic_cast<tv::Text*>(shown(name));
        return t ? t->text() : "<hidden>";
    }
};

TEST_F(RandomMapScreenTest, OpeningShowsTheInitialValues) {
    // These differ from the initial values, so the checks on the record below prove that opening
    // the screen writes the options anew and doesn't just show default texts.
    options().mapSize = "Massive";
    options().mapGameType = "Armies";
    options().mapTech = 9;
    open();
    EXPECT_EQ(g().app.screen, "randomMapOptions");
    const std::pair<const char*, const char*> rows[] = {
        {"mapType", "Snow"},    {"mapSize", "Average"}, {"mapScenery", "Temperate"}, {"mapOre", "Average"},
        {"mapGameType", "Bases"}, {"mapMoney", "Average"}, {"mapTech", "20"}};
    for (const auto& [name, text] : rows) EXPECT_EQ(value(name), text) << name;
    for (const char* label : {"mapTypeLabel", "mapTechLabel"}) EXPECT_NE(shown(label), nullptr);
    EXPECT_EQ(options().mapSize, "Average");
    EXPECT_EQ(options().mapTech, 20);
    EXPECT_EQ(g().app.activeListeners, 9);  // seven values, Start and Back
}

struct CycleCase {
    const char* name;
    std::vector<std::string> shows;  // what the value reads after each tap
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class OptionCycles : public RandomMapScreenTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(OptionCycles, EachTapStepsToTheNextValueAndWrapsAround) {
    open();
    for (const std::string& expected : GetParam().shows) {
        hg.tap(GetParam().name);
        EXPECT_EQ(value(GetParam().name), expected);
    }
}

// The tech row opens on 20, so its first tap already wraps to 4. Sixteen taps show 4 to 19, the
// seventeenth 20 and the eighteenth 4 again.
std::vector<std::string> techCycle() {
    std::vector<std::string> v;
    for (int t = 4; t <= 19; ++t) v.push_back(std::to_string(t));
    v.push_back("20");
    v.push_back("4");
    return v;
}

// Apart from mapTech, each list starts with the value after the opening one and ends on the
// opening one, so its last tap proves the wrap. mapSize opens on Average and needs five taps to
// come back to it.
INSTANTIATE_TEST_SUITE_P(
    Rows, OptionCycles,
    ::testing::Values(CycleCase{"mapType", {"Dirt", "Snow"}},
                      CycleCase{"mapSize", {"Large", "Massive", "Gigantic", "Small", "Average"}},
                      CycleCase{"mapScenery", {"Barren", "Deep Forest", "Mountains", "Temperate"}},
                      CycleCase{"mapOre", {"Plentiful", "Glorious", "Scarce", "Average"}},
                      CycleCase{"mapMoney", {"Plentiful", "Glorious", "Scarce", "Average"}},
                      CycleCase{"mapTech", techCycle()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomMapScreenTest, TheOptionsRecordFollowsTheTaps) {
    open();
    for (int i = 0; i < 4; ++i) hg.tap("mapSize");
    hg.tap("mapScenery");
    hg.tap("mapTech");
    EXPECT_EQ(options().mapSize, "Small");
    EXPECT_EQ(options().mapScenery, "Barren");
    EXPECT_EQ(options().mapTech, 4);
}

TEST_F(RandomMapScreenTest, ArmiesHideCreditsAndTechUntilBasesComeBack) {
    open();
    hg.tap("mapMoney");  // Plentiful
    // Taken while the row still shows: once it is hidden, shown() gives nullptr and there are no
    // bounds to aim at.
    tv::Rect creditsAt = shown("mapMoney")->screenBounds();
    hg.tap("mapGameType");
    EXPECT_EQ(options().mapGameType, "Armies");
    for (const char* hidden : {"mapMoney", "mapMoneyLabel", "mapTech", "mapTechLabel"})
        EXPECT_EQ(shown(hidden), nullptr) << hidden;
    // Aims at the centre of the row's old bounds instead of its name, because hg.tap() fails the
    // test when it finds no such object.
    std::string tapAt = "tapat " + std::to_string(creditsAt.x + creditsAt.w / 2) + " " +
                        std::to_string(creditsAt.y + creditsAt.h / 2) + "\nwait 50\n";
    ASSERT_TRUE(hg.script(tapAt));
    EXPECT_EQ(options().mapMoney, "Plentiful");  // a hidden row takes no taps

    hg.tap("mapGameType");
    EXPECT_EQ(options().mapGameType, "Bases");
    EXPECT_EQ(value("mapMoney"), "Plentiful");
    EXPECT_EQ(value("mapTech"), "20");
}

TEST_F(RandomMapScreenTest, StartFromTheSetupScreenBuildsTheRandomMapFromTheOptions) {
    tarvoss::closeMainMenu(g());
    tarvoss::gameSetup(g());
    hg.tap("kindBlue");  // Computer
    hg.tap("kindYellow");
    hg.tap("kindYellow");  // None
    // Six taps move the choice on to the random map, which the battle knows as Level07 below; that
    // choice is why Start leads to the options screen first.
    for (int i = 0; i < 6; ++i) hg.tap("mapName");
    hg.tap("startButton");
    hg.advance(600);
    ASSERT_EQ(g().app.screen, "randomMapOptions");
    for (int i = 0; i < 4; ++i) hg.tap("mapSize");  // Small: 4 tiles a side
    hg.tap("startButton");
    // Checked before the advance below: the options screen must have dropped its handlers by the
    // time the tap is done, not only once the battle shows.
    EXPECT_EQ(g().app.activeListeners, 0);
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "battle");
    EXPECT_EQ(g().battle.Map, "Level07");
    EXPECT_FLOAT_EQ(g().battle.worldLimits.XMax, 4 * 854);
    EXPECT_EQ(g().battle.colour("Blue").player, "Computer");
    EXPECT_EQ(g().battle.colour("Yellow").player, "None");
    EXPECT_EQ(shown("randomMapGroup"), nullptr);
}

TEST_F(RandomMapScreenTest, BackGoesToTheMainMenu) {
    open();
    hg.tap("backButton");
    hg.advance(600);
    EXPECT_EQ(g().app.screen, "mainMenu");
    EXPECT_EQ(shown("randomMapGroup"), nullptr);
    hg.advance(100);
    EXPECT_EQ(g().app.activeListeners, 5);  // the menu's four buttons and ONLINE
}

}  // namespace
