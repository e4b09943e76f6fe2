// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/MainMenu.h"
#include "game/ValueFiles.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"
#include "driver/StateDump.h"
#include "screens/ChatPanel.h"
#include "screens/PowerGraph.h"
#include "screens/Screens.h"
#include "screens/StatsScreen.h"
#include "stats/StatsTable.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Builds battles by hand, ends them and checks the statistics page that follows: the table, the
// power graph, the dragging, the outcome text and what Quit records. The order of calls is fixed:
// newBattle() resets the battle, place() or direct writes fill in units, money and trends, and
// showStats() then leaves the battle and builds the page from them. Tests read the page back by
// object name through shown(), number() and lines(). CampaignProgress differs in that it writes
// the unit counts once the page is up, just before it taps Quit.
class StatsScreenTest : public ::testing::Test {
protected:
    HeadlessGame hg;
    tarvoss::Game& g() { return hg.g(); }
    tarvoss::BattleState& b() { return g().battle; }

    // A battle world of the named map with nothing on it; the test places what it needs.
    void newBattle(const std::string& map = "Level01") {
        tarvoss::closeMainMenu(g());
        tarvoss::resetBattle(g());
        tarvoss::newWorld(g(), map, 3416, 3416, "Ground01.png");
    }
    // Overwrites the lives that placeUnit() set, so that the sums can be done by hand. A unit with
    // a killer gets 0 lives but keeps its record and its livesinitial, and those are what the
    // table counts. All units stand on the same spot, as no check here looks at positions.
    tarvoss::Unit& place(const char* type, const char* colour, int livesinitial, const char* killedBy = "None") {
        tarvoss::Unit& u = tarvoss::placeUnit(g(), type, colour, 500, 500);
        u.livesinitial = livesinitial;
        // One side must be a std::string: comparing two const char pointers would compare
        // addresses, not text.
        u.lives = killedBy == std::string("None") ? livesinitial : 0;
        u.killedBy = killedBy;
        return u;
    }
    // The battle ends as its quit control ends it, then the statistics screen.
    void showStats() {
        tarvoss::leaveBattle(g());
        tarvoss::statsScreen(g());
    }
    tv::DisplayObject* shown(const std::string& name) { return tarvoss::findShownObject(g(), name); }
    std::string number(const std::string& name) {
        auto* t = dynamic_cast<tv::Text*>(shown(name));
        return t ? t->text() : "<none>";
    }
    // The segments of one graph line share a name, so a lookup that gives a single object isn't
    // enough. This walks the whole stage and keeps every shown line of that name in the order of
    // the walk. The kind is tested first because static_cast itself checks nothing.
    std::vector<tv::Line*> lines(const std::string& name) {
        std::vector<tv::Line*> found;
        tv::forEachObject(hg.pf().display.stage(), [&](tv::DisplayObject& obj) {
            if (obj.name == name && obj.kind() == tv::DisplayKind::Line && obj.isShown())
                found.push_back(static_cast<tv::Line*>(&obj));
        });
        return found;
    }
    // Gives the whole file as text, or an empty string when the file can't be opened, so a before
    // and after comparison also works when nothing has been saved yet.
    std::string savedMaxUnlocked() {
        std::ifstream in(hg.dataDir() / "MaxUnlocked.data");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// 2.25 and 2.5 are exact in binary, so they are true halves and must go up, to 2.3 and 3; rounding
// halves to even would give 2.2 and 2. The value 7/3 = 2.333... lies below the half at one decimal
// and goes down to 2.3. statText() shows a whole number without a decimal point.
TEST(StatsRound, HalvesGoUpAtTheGivenPlaces) {
    EXPECT_DOUBLE_EQ(tarvoss::round(7.0 / 3, 1), 2.3);
    EXPECT_DOUBLE_EQ(tarvoss::round(2.25, 1), 2.3);
    EXPECT_DOUBLE_EQ(tarvoss::round(2.5), 3);
    EXPECT_DOUBLE_EQ(tarvoss::round(2.49), 2);
    EXPECT_EQ(tarvoss::statText(4), "4");
    EXPECT_EQ(tarvoss::statText(2.5), "2.5");
    EXPECT_EQ(tarvoss::statText(15000), "15000");
    EXPECT_EQ(tarvoss::statText(0), "0");
}

TEST_F(StatsScreenTest, TheTableCountsEveryRecordButBasesWithAveragesToOneDecimal) {
    newBattle();
    place("Base", "Red", 50);
    place("Tank01", "Red", 2);
    place("Tank01", "Red", 2, "Blue");
    place("Tank02", "Red", 3);         // Red: 7 hit points over 3 units
    place("Tank01", "Blue", 2, "Red");
    place("Tank03", "Blue", 3, "Red");  // Blue: 5 over 2; Red killed 5 over 2
    place("Tank01", "Yellow", 4);
    place("Tank01", "Yellow", 4, "Yellow");  // a kamikaze is a kill of its own colour
    place("Base", "Yellow", 40, "Red");      // a destroyed base counts nowhere
    // The money column is the sum of these two fields: 1200 + 345 = 1545.
    b().colour("Red").statMoney = 1200;
    b().colour("Red").money = 345;
    showStats();
    EXPECT_EQ(g().app.screen, "stats");

    struct Row {
        const char* colour;
        std::vector<std::string> shows;  // units, HP, average, kills, HP killed, average kill, money
    };
    // Red's base is left out, so its units are 2 + 2 + 3 = 7 hit points over 3 records, 2.33 shown
    // as 2.3; its dead tank still counts. Green has nothing placed here and its cells must be
    // absent, whereas Blue's missing money shows as 0.
    const Row rows[] = {{"Red", {"3", "7", "2.3", "2", "5", "2.5", "1545"}},
                        {"Blue", {"2", "5", "2.5", "1", "2", "2", "0"}},
                        {"Yellow", {"2", "8", "4", "1", "4", "4", "0"}},
                        {"Green", {"<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>"}}};
    const char* columns[] = {"Units", "HP", "AverageHP", "Kills", "KillHP", "AverageKill", "Money"};
    for (const Row& row : rows)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(number(std::string("stat") + row.colour + columns[c]), row.shows[static_cast<std::size_t>(c)])
                << row.colour << " " << columns[c];
    // The page also leaves its counts in the battle's colour records, so they are checked there as
    // well as in the texts.
    EXPECT_EQ(b().colour("Red").statUnits, 3);
    EXPECT_EQ(b().colour("Red").statKillHP, 5);
}

// An online battle's chat goes with the battle: the statistics are the battle's end.
TEST_F(StatsScreenTest, TheBattlesChatIsNotOverTheStatistics) {
    newBattle();
    place("Tank01", "Red", 2);
    tarvoss::showChat(g(), tarvoss::ChatPlace::Battle);
    // Asserted first, since a chat that never opened would let the checks after showStats() pass
    // without proving anything.
    ASSERT_NE(shown("chatPanel"), nullptr);
    showStats();
    EXPECT_EQ(shown("chatPanel"), nullptr);
    EXPECT_EQ(shown("chatButton"), nullptr);
    EXPECT_EQ(g().screens->chat.front, 0u);  // nor does it take the keys
}

TEST_F(StatsScreenTest, ADeployedTowerCountsItsSpentRecordAndTheTower) {
    newBattle();
    tarvoss::Unit& mobile = tarvoss::placeUnit(g(), "Tank11", "Green", 500, 500);
    // Read before deployTower() works on the record, so the expected sum doesn't depend on what
    // the deployment leaves there. One mobile unit ends up as two records, hence 2 units and twice
    // these lives.
    const int lives = mobile.livesinitial;
    tarvoss::deployTower(g(), mobile);
    ASSERT_EQ(b().tankObjects.size(), 2);
    showStats();
    EXPECT_EQ(number("statGreenUnits"), "2");
    EXPECT_EQ(number("statGreenHP"), std::to_string(2 * lives));
}

TEST_F(StatsScreenTest, ThePageReplacesTheWorldLayerAndDragsOnlyUpAndDown) {
    newBattle();
    place("Tank01", "Red", 2);
    // A weak pointer watches the old layer without keeping it alive, so the check holds whether
    // the layer was destroyed or only taken off its parent.
    std::weak_ptr<tv::Group> world = b().GameObjects;
    showStats();
    EXPECT_TRUE(world.expired() || world.lock()->parent() == nullptr);
    ASSERT_TRUE(b().GameObjects);
    EXPECT_FLOAT_EQ(b().worldLimits.YMax, 1010);
    EXPECT_FLOAT_EQ(b().ScaleX, 1);
    // The drag goes 100 to the left and 300 up; only the 300 may move the page.
    ASSERT_TRUE(hg.script("drag 400 400 300 100\nwait 50"));
    EXPECT_FLOAT_EQ(b().GameObjects->x, 0);
    EXPECT_FLOAT_EQ(b().GameObjects->y, -300);
    // Another 500 up would bring y to -800, but it must stop at 480 - 1010 = -530.
    ASSERT_TRUE(hg.script("drag 400 100 400 -400\nwait 50"));
    EXPECT_FLOAT_EQ(b().GameObjects->y, 480 - 1010);  // no further than the page's foot
    EXPECT_NE(shown("quitButton"), nullptr);          // fixed on the screen
}

TEST_F(StatsScreenTest, ThreeRoundsDrawTwoSegmentsPerColourOnTheGraph) {
    newBattle();
    b().turnsPlayed = 4;
    b().colour("Red").trend = {30, 50, 20, 70};  // the shortest list decides: three rounds
    b().colour("Blue").trend = {10, 0, 40};
    b().colour("Yellow").trend = {5, 5, 5};
    b().colour("Green").trend = {0, 0, 0};
    showStats();
    auto graph = tarvoss::powerGraphPoints(b());
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->n, 3);
    EXPECT_DOUBLE_EQ(graph->top, 80);
    auto red = lines("trendRedLine");
    ASSERT_EQ(red.size(), 2u);
    // A line's points are relative to the line's own position, so both are added to get the place
    // on the page.
    auto at = [](const tv::Line* l, std::size_t i) {
        return tv::Vec2{l->x + l->points[i].x, l->y + l->points[i].y};
    };
    // The graph runs from x 100 to 800 and from y 930 upwards by 286. With a top of 80, the value
    // 30 sits at 930 - 107.25 = 822.75. The first round lies on the axis at x 100, the second at
    // two thirds of the width, 566.67, and the third at 800.
    const tv::Vec2 expected[3] = {{100, 930 - 286 * 30 / 80.0f}, {100 + 700 * 2 / 3.0f, 930 - 286 * 50 / 80.0f},
                                  {800, 930 - 286 * 20 / 80.0f}};
    EXPECT_NEAR(at(red[0], 0).x, expected[0].x, 0.01);
    EXPECT_NEAR(at(red[0], 0).y, expected[0].y, 0.01);
    EXPECT_NEAR(at(red[0], 1).x, 566.67, 0.01);
    EXPECT_NEAR(at(red[0], 1).y, expected[1].y, 0.01);
    EXPECT_NEAR(at(red[1], 1).x, expected[2].x, 0.01);
    EXPECT_NEAR(at(red[1], 1).y, expected[2].y, 0.01);
    EXPECT_EQ(red[0]->strokeWidth, 4);
    for (const char* c : {"trendBlueLine", "trendYellowLine"}) EXPECT_EQ(lines(c).size(), 2u) << c;
    EXPECT_TRUE(lines("trendGreenLine").empty());  // no part taken: no flat line on the axis
    for (const char* c : {"legendRed", "legendBlue", "legendYellow"}) EXPECT_NE(shown(c), nullptr) << c;
    EXPECT_EQ(shown("legendGreen"), nullptr);
    EXPECT_EQ(number("xAxisNumber"), "3");
    EXPECT_EQ(number("yAxisNumber"), "80");
    // hasConsoleLine() compares whole lines, so the expected number goes through formatValue() to
    // get the same digits as the logged one.
    EXPECT_TRUE(hg.hasConsoleLine("xTickInterval = " + tarvoss::formatValue(700.0 / 3)));
    EXPECT_TRUE(hg.hasConsoleLine("yTickInterval = " + tarvoss::formatValue(286.0 / 80)));
}

TEST_F(StatsScreenTest, OneRoundIsAFlatLineAcrossTheGraph) {
    newBattle();
    b().turnsPlayed = 2;
    b().colour("Red").trend = {30};
    b().colour("Blue").trend = {10};
    b().colour("Yellow").trend = {0};
    b().colour("Green").trend = {0};
    showStats();
    auto red = lines("trendRedLine");
    ASSERT_EQ(red.size(), 1u);
    // The scale's top is 40 here, so 30 gives 930 - 214.5 = 715.5. The single round has one value,
    // used at both ends of the segment, x 100 and x 800.
    const float y = 930 - 286 * 30 / 40.0f;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(red[0]->x + red[0]->points[i].x, i == 0 ? 100 : 800, 0.01) << i;
        EXPECT_NEAR(red[0]->y + red[0]->points[i].y, y, 0.01) << i;
    }
    EXPECT_EQ(lines("trendBlueLine").size(), 1u);
    EXPECT_EQ(number("xAxisNumber"), "1");
}

TEST_F(StatsScreenTest, BeforeASecondRoundOnlyTheAxesAndTitlesShow) {
    newBattle();
    b().turnsPlayed = 1;
    b().colour("Red").trend = {30};
    showStats();
    // With turnsPlayed at 1 there are no graph points, although Red already has a value in its
    // trend. The table below must show all the same.
    EXPECT_FALSE(tarvoss::powerGraphPoints(b()));
    EXPECT_TRUE(lines("trendRedLine").empty());
    EXPECT_EQ(shown("xAxisNumber"), nullptr);
    EXPECT_EQ(shown("yAxisNumber"), nullptr);
    EXPECT_EQ(lines("xAxis").size(), 1u);
    EXPECT_EQ(lines("yAxis").size(), 1u);
    EXPECT_NE(shown("graphTitle"), nullptr);
    EXPECT_NE(shown("statRedUnits"), nullptr);
}

struct ProgressCase {
    const char* what;
    const char* map;
    double maxUnlocked;
    int red, blue, yellow;  // live units as the victory check left them
    double maxAfter;
    const char* screen;
    bool saved;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class CampaignProgress : public StatsScreenTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CampaignProgress, QuitRecordsProgressOnlyForTheHighestUnlockedMissionWon) {
    const ProgressCase& c = GetParam();
    newBattle(c.map);
    g().app.MaxUnlocked = c.maxUnlocked;
    const std::string fileBefore = savedMaxUnlocked();
    showStats();
    // Written after the page is built and before the tap, so the expected results hold only if
    // Quit reads these counts at the moment it is tapped.
    b().colour("Red").units = c.red;
    b().colour("Blue").units = c.blue;
    b().colour("Yellow").units = c.yellow;
    b().colour("Green").units = 3;  // an ally's state plays no part
    hg.tap("quitButton");
    hg.advance(50);
    EXPECT_EQ(g().app.MaxUnlocked, c.maxAfter);
    EXPECT_EQ(g().app.screen, c.screen);
    // The file must hold the formatted number and nothing else, not even a line end.
    if (c.saved) EXPECT_EQ(savedMaxUnlocked(), tarvoss::formatValue(c.maxAfter));
    else EXPECT_EQ(savedMaxUnlocked(), fileBefore);
    EXPECT_FALSE(b().GameObjects);
    for (const char* gone : {"quitButton", "statRedUnits", "statsDragArea"}) EXPECT_EQ(shown(gone), nullptr) << gone;
}

// Progress moves on only if the map is the campaign mission whose number equals maxUnlocked, Red
// has units left and Blue and Yellow have none. Campaign03 at 3 goes to 4 and Campaign08 at 8 to
// 9, while Campaign02 at 5 stays at 5. Level03 shares the number 3 and is won too, but it is no
// campaign map, so nothing is saved and Quit leads to the main menu.
INSTANTIATE_TEST_SUITE_P(
    Rule, CampaignProgress,
    ::testing::Values(ProgressCase{"WonTheCurrentMission", "Campaign03", 3, 2, 0, 0, 4, "campaign", true},
                      ProgressCase{"WonTheLastMission", "Campaign08", 8, 1, 0, 0, 9, "campaign", true},
                      ProgressCase{"WonAnOldMission", "Campaign02", 5, 2, 0, 0, 5, "mainMenu", false},
                      ProgressCase{"Lost", "Campaign03", 3, 0, 4, 0, 3, "mainMenu", false},
                      ProgressCase{"YellowStillStands", "Campaign03", 3, 2, 0, 1, 3, "mainMenu", false},
                      ProgressCase{"ASkirmish", "Level03", 3, 2, 0, 0, 3, "mainMenu", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StatsScreenTest, QuitLeavesOnlyTheNextScreensHandlers) {
    newBattle();
    place("Tank01", "Red", 2);
    showStats();
    EXPECT_EQ(g().app.activeListeners, 2);  // the page's drag and the quit button
    hg.tap("quitButton");
    hg.advance(50);
    EXPECT_EQ(g().app.screen, "mainMenu");
    EXPECT_EQ(g().app.activeListeners, 5);  // the main menu's four buttons and ONLINE
}

}  // namespace

namespace {

TEST_F(StatsScreenTest, TheOutcomeNamesTheWinnerADrawOrAQuit) {
    struct Case {
        const char* red;
        const char* blue;
        int redUnits, blueUnits, teamAUnits;
        const char* says;
    };
    const Case cases[] = {{"Human", "Computer", 2, 0, 0, "Red wins"},
                          {"Human", "Human", 0, 3, 0, "Blue wins"},
                          {"Human", "Computer", 2, 0, 2, "Red wins"},  // a lone colour is named before its team
                          {"Human", "Computer", 2, 2, 0, "Battle ended"},
                          {"None", "None", 0, 0, 0, "Draw"}};
    for (const Case& c : cases) {
        newBattle();
        b().colour("Red").player = c.red;
        b().colour("Blue").player = c.blue;
        b().colour("Red").units = c.redUnits;
        b().colour("Blue").units = c.blueUnits;
        b().TeamAUnits = c.teamAUnits;
        EXPECT_EQ(tarvoss::battleOutcome(g()), c.says) << c.says;
    }
    // Goes on from the Draw case, whose battle is still in place. No colour has units, so there is
    // no lone colour to name before the team, and Team A's count of 3 makes it the winner.
    b().colour("Red").player = "Human";
    b().colour("Red").units = 0;
    b().TeamAUnits = 3;
    EXPECT_EQ(tarvoss::battleOutcome(g()), "Team A wins");
    showStats();
    EXPECT_EQ(number("battleOutcome"), "Team A wins");
}

}  // namespace
