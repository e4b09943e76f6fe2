// SPDX-License-Identifier: GPL-3.0-or-later
// The campaign: the world map with the missions reached so far, the briefing, the mission
// start's fixed settings, and the progress recorded when the current mission is won.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "game/ValueFiles.h"
#include "battle/input/CommandModes.h"
#include "driver/BattleStart.h"
#include "screens/CampaignScreens.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Plays the campaign through its screens on a headless game: world map, briefing, battle,
// statistics, and back to the map or the main menu. The fixture sets the progress in memory, opens
// the map, and ends battles by taking the lives of one side's units. Controls are tapped by name,
// and the tests then look at the current screen, the battle settings, the listener count and the
// saved progress. All of this state belongs to the fixture's one game, so renew() gives a case a
// clean start and leaves references taken earlier dangling.
const tv::Vec2 kPlaces[9] = {{0, 0},     {497, 120}, {527, 140}, {477, 150}, {487, 210},
                             {457, 240}, {417, 230}, {377, 250}, {477, 270}};

// Gives the one name that serves as the marker's name, the map and levelChoice. The zero is fixed
// text, so k must be a single digit.
std::string missionName(int k) { return "Campaign0" + std::to_string(k); }

class CampaignTest : public ::testing::Test {
protected:
    // Held by pointer so that renew() can swap the whole game in the middle of a test. The new
    // game is built before the old one is destroyed, so the two exist together for a moment.
    std::unique_ptr<HeadlessGame> game = std::make_unique<HeadlessGame>();
    HeadlessGame& hg() { return *game; }
    void renew() { game = std::make_unique<HeadlessGame>(); }  // a fresh run for the next case
    tarvoss::Game& g() { return game->g(); }
    tarvoss::CampaignScreen& screen() { return g().screens->campaign; }

    // MaxUnlocked is set before campaignSetup, which builds the markers from it. Only the value in
    // memory changes; a test that checks the file must save it there itself.
    void showCampaign(int maxUnlocked) {
        tarvoss::closeMainMenu(g());
        g().app.MaxUnlocked = maxUnlocked;
        tarvoss::campaignSetup(g());
    }
    // Every Blue and Yellow unit destroyed: the next frame's victory check declares Red's win.
    void winAsRed() {
        for (auto& u : g().battle.tankObjects)
            if (u->colour == tarvoss::Colour::Blue || u->colour == tarvoss::Colour::Yellow) u->lives = 0;
        // The lives are changed behind the battle's back, so time has to pass for a frame to
        // notice that the side is gone.
        hg().advance(100);
    }
    void loseAsRed() {
        for (auto& u : g().battle.tankObjects)
            if (u->colour == tarvoss::Colour::Red) u->lives = 0;
        hg().advance(100);
    }
    // The victory's quit control, then the statistics screen's own.
    void leaveThroughStatistics() {
        hg().tap("quitButton");
        // Both screens name their control "quitButton", so the screen is checked between the two
        // taps. A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_EQ(g().app.screen, "stats");
        hg().tap("quitButton");
    }
};

TEST_F(CampaignTest, WorldMapShowsTheMissionsReachedSoFar) {
    // The first mission, one in the middle, and 9, where all eight are won and none is next.
    for (int maxUnlocked : {1, 5, 9}) {
        SCOPED_TRACE("MaxUnlocked " + std::to_string(maxUnlocked));
        renew();
        showCampaign(maxUnlocked);
        EXPECT_EQ(g().app.screen, "campaign");
        // Collects the names in the order the map is expected to offer them: missions upwards,
        // then the back button.
        std::vector<std::string> expected;
        for (int k = 1; k <= 8; ++k) {
            const auto& marker = screen().btnLevel[k];
            if (k > maxUnlocked) {
                EXPECT_FALSE(marker) << "mission " << k;
                continue;
            }
            ASSERT_TRUE(marker) << "mission " << k;
            expected.push_back(missionName(k));
            EXPECT_EQ(marker->name, missionName(k));
            // With MaxUnlocked 5, missions 1 to 4 show the picture for won ones, 5 shows the one
            // for the current mission, and 6 to 8 have no marker.
            EXPECT_EQ(marker->file, k < maxUnlocked ? "btnLevelUnlocked.png" : "btnLevel.png");
            // Entry 0 of kPlaces is a filler, so that a mission's number is its index.
            EXPECT_EQ(marker->x, kPlaces[k].x);
            EXPECT_EQ(marker->y, kPlaces[k].y);
        }
        expected.push_back("backButton");
        EXPECT_EQ(hg().tappableNames(), expected);
        // One listener per control that can be tapped: 2, 6 and 9 for the three cases. A higher
        // count would mean that a listener was left behind.
        EXPECT_EQ(g().app.activeListeners, static_cast<int>(expected.size()));

        // The crosshair starts at the edges and slides onto the next mission in one second.
        auto& across = *screen().crossHorizontal;
        // The horizontal line moves in y and the vertical one in x, so each is checked on one
        // coordinate.
        auto& down = *screen().crossVertical;
        EXPECT_EQ(across.y, 0);
        EXPECT_EQ(down.x, 0);
        hg().advance(500);
        if (maxUnlocked <= 8) {
            EXPECT_GT(across.y, 0);
            EXPECT_LT(across.y, kPlaces[maxUnlocked].y);
        }
        // 500 and 600 make 1100 ms, just past the one-second slide.
        hg().advance(600);
        // With 9 there is no next mission and the lines stay at the edges. The test also keeps the
        // index inside kPlaces, which ends at 8.
        tv::Vec2 end = maxUnlocked <= 8 ? kPlaces[maxUnlocked] : tv::Vec2{0, 0};
        EXPECT_FLOAT_EQ(across.y, end.y);
        EXPECT_FLOAT_EQ(down.x, end.x);
    }
}

TEST_F(CampaignTest, MainMenuLeadsToTheCampaignAndBackLeadsHome) {
    g().app.MaxUnlocked = 2;
    hg().advance(2600);
    hg().tap("campaignButton");
    hg().advance(600);
    ASSERT_EQ(g().app.screen, "campaign");
    hg().tap("backButton");
    EXPECT_EQ(g().app.screen, "mainMenu");
    EXPECT_FALSE(screen().gameMenuGroup);
    // The map had three listeners here, two missions and the back button; any of them left over
    // would raise the count above 5.
    EXPECT_EQ(g().app.activeListeners, 5);  // only the main menu's four buttons and ONLINE
}

TEST_F(CampaignTest, AWonMissionOpensItsBriefingLikeTheNextOne) {
    showCampaign(5);
    hg().tap("Campaign02");
    EXPECT_EQ(g().battle.levelChoice, "Campaign02");
    EXPECT_EQ(g().app.screen, "briefing");
    EXPECT_FALSE(screen().btnLevel[1]);
    EXPECT_FALSE(screen().backButton);
    // The start button is the only way on.
    EXPECT_EQ(hg().tappableNames(), std::vector<std::string>{"startButton"});
    EXPECT_EQ(g().app.activeListeners, 1);
    ASSERT_TRUE(screen().briefing);
    EXPECT_NE(screen().briefing->text().find("Your orders"), std::string::npos);
    // The text must start at (60, 80) give or take half a unit, stay within 854 across, and end
    // above the start button.
    tv::Rect text = screen().briefing->screenBounds();
    EXPECT_NEAR(text.x, 60, 0.5);
    EXPECT_NEAR(text.y, 80, 0.5);
    EXPECT_LT(text.x + text.w, 854);
    EXPECT_LT(text.y + text.h, screen().startButton->screenBounds().y);
}

// A mission's settings after the start: the campaign's fixed ones, then what its builder adds.
struct MissionStart {
    int mission;
    const char* players;  // Red, Blue, Yellow, Green: H, C, N
    // One sign per colour in the same order as the players, "-" for no alliance: "A--A" joins Red
    // and Green.
    const char* teams;
    int diffStatus;
    int buyMenuOptions;
};

// Whatever is neither "Human" nor "Computer" comes out as N.
char letterOf(const std::string& player) { return player == "Human" ? 'H' : player == "Computer" ? 'C' : 'N'; }

TEST_F(CampaignTest, AMissionAlwaysStartsWithTheCampaignsOwnSettings) {
    const MissionStart cases[] = {{1, "HCNN", "----", 1, 20}, {3, "HCNN", "----", 1, 4}, {4, "HCNC", "A--A", 1, 9},
                                  {6, "HCCN", "----", 2, 13}, {8, "HCNN", "----", 3, 18}};
    for (const auto& c : cases) {
        // The map screen and the --mission option must lead to the same battle, so both are held
        // to the same expectations.
        for (bool fromCommandLine : {false, true}) {
            SCOPED_TRACE("mission " + std::to_string(c.mission) + (fromCommandLine ? " (--mission)" : ""));
            renew();
            // What a skirmish left behind.
            auto& b = g().battle;
            // Fog 0, difficulty 4 and team B are values that no case expects, so a setting carried
            // over from before shows up as a failure.
            b.FogOfWarFlag = 0;
            b.diffStatus = 4;
            for (const char* colour : tarvoss::BattleState::kColours) {
                b.colour(colour).player = "Human";
                b.colour(colour).team = tarvoss::Team::B;
            }
            if (fromCommandLine) {
                tarvoss::BattleRequest request;
                request.mission = c.mission;
                std::string error;
                ASSERT_TRUE(tarvoss::startBattle(g(), request, &error)) << error;
            } else {
                // 8 puts all eight missions on the map, so that whichever one the case names can
                // be tapped.
                showCampaign(8);
                hg().tap(missionName(c.mission));
                hg().tap("startButton");
            }
            EXPECT_EQ(g().app.screen, "battle");
            EXPECT_EQ(b.Map, missionName(c.mission));
            EXPECT_EQ(b.levelChoice, missionName(c.mission));
            EXPECT_EQ(b.FogOfWarFlag, 1);
            std::string players, teams;
            for (const char* colour : tarvoss::BattleState::kColours) {
                players += letterOf(b.colour(colour).player);
                teams += tarvoss::teamName(b.colour(colour).team);
            }
            EXPECT_EQ(players, c.players);
            EXPECT_EQ(teams, c.teams);
            EXPECT_EQ(b.diffStatus, c.diffStatus);
            EXPECT_EQ(b.buyMenuOptions, c.buyMenuOptions);
            EXPECT_EQ(b.WhoseTurn, tarvoss::Colour::Red);
            EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
            EXPECT_FLOAT_EQ(b.ScaleX, 0.75f);
            EXPECT_FALSE(screen().gameMenuGroup);  // the briefing is gone
        }
    }
}

TEST_F(CampaignTest, WinningTheCurrentMissionUnlocksAndSavesTheNext) {
    showCampaign(3);
    hg().tap("Campaign03");
    hg().tap("startButton");
    winAsRed();
    leaveThroughStatistics();
    EXPECT_EQ(g().app.MaxUnlocked, 4);
    // Memory and file are checked apart: the new progress has to be written, not just counted up.
    EXPECT_EQ(tarvoss::loadValue(g(), "MaxUnlocked.data"), "4");
    EXPECT_EQ(g().app.screen, "campaign");
    ASSERT_TRUE(screen().btnLevel[4]);
    EXPECT_EQ(screen().btnLevel[4]->file, "btnLevel.png");
    EXPECT_EQ(screen().btnLevel[3]->file, "btnLevelUnlocked.png");
}

TEST_F(CampaignTest, WinningAnOldMissionLosingOrQuittingChangesNothing) {
    enum class End { Win, Lose, MenuQuit };
    const std::pair<int, End> cases[] = {{2, End::Win}, {5, End::Lose}, {5, End::MenuQuit}};
    // showCampaign does not touch the file, so the "5" that must survive is written here.
    tarvoss::saveValue(g(), "MaxUnlocked.data", "5");
    // The cases share one game. That works because each ends at the main menu, which showCampaign
    // closes again.
    for (const auto& [mission, end] : cases) {
        SCOPED_TRACE("mission " + std::to_string(mission) + " ending " + std::to_string(static_cast<int>(end)));
        showCampaign(5);
        hg().tap(missionName(mission));
        hg().tap("startButton");
        if (end == End::Win) winAsRed();
        if (end == End::Lose) loseAsRed();
        // Quitting from the battle's menu goes straight to the statistics, so one tap on
        // "quitButton" remains where leaveThroughStatistics needs two.
        if (end == End::MenuQuit) {
            hg().tap("menuButton");
            hg().tap("menuQuitButton");
            ASSERT_EQ(g().app.screen, "stats");
            hg().tap("quitButton");
        } else {
            leaveThroughStatistics();
        }
        EXPECT_EQ(g().app.MaxUnlocked, 5);
        EXPECT_EQ(tarvoss::loadValue(g(), "MaxUnlocked.data"), "5");
        EXPECT_EQ(g().app.screen, "mainMenu");
    }
}

}  // namespace
