// SPDX-License-Identifier: GPL-3.0-or-later
// Long soak (TARVOSS_LONG_TESTS=1): computer-only battles played to their end on all twelve
// skirmish maps, the random map in every size and game type, and the eight missions with the
// human's colour in the computer's hands, over several seeds. Each battle ends by a victory,
// a draw or the round limit; no turn and no shell stalls; the unit list stays sound; and once
// the statistics screen is left the handler count is back where it stood before the battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/turns/Victory.h"
#include "driver/BattleStart.h"
#include "screens/CampaignScreens.h"
#include "maps/MapCatalogue.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"

namespace {

constexpr int kRoundLimit = 30;
constexpr double kTurnBoundMs = 15 * 60 * 1000.0;  // far beyond the longest computer turn
constexpr double kShellBoundMs = 60 * 1000.0;
constexpr double kMenuSettleMs = 3000;  // the main menu's intro and buttons

struct SoakCase {
    int map = 0;      // skirmish map, or 0 for a mission
    int mission = 0;  // 1..8
    std::string players = "CCCC";
    std::string size{}, gameType{};  // the random map's options
    std::uint64_t seed = 1;
};

std::string nameOf(const SoakCase& c) {
    std::string name = c.mission ? "Mission" + std::to_string(c.mission) : "Map" + std::to_string(c.map) + "_" + c.players;
    if (!c.size.empty()) name += "_" + c.size + "_" + c.gameType;
    return name + "_Seed" + std::to_string(c.seed);
}

std::string caseName(const ::testing::TestParamInfo<SoakCase>& info) { return nameOf(info.param); }

// ctest lists a case by its name, not by the bytes of its record.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << nameOf(c); }

std::vector<SoakCase> allCases() {
    std::vector<SoakCase> cases;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        for (int map = 1; map <= tarvoss::kSkirmishMaps; ++map)
            for (const char* players : {"CCCC", "CCNN"}) cases.push_back({.map = map, .players = players, .seed = seed});
        for (int mission = 1; mission <= 8; ++mission) cases.push_back({.mission = mission, .seed = seed});
    }
    for (std::uint64_t seed = 1; seed <= 3; ++seed)
        for (const std::string& size : tarvoss::randomMapRow(tarvoss::RandomMapRow::Size).values)
            for (const std::string& type : tarvoss::randomMapRow(tarvoss::RandomMapRow::Game).values)
                cases.push_back({.map = 7, .size = size, .gameType = type, .seed = seed});
    return cases;
}

void openSkirmish(tarvoss::Game& g, const SoakCase& c) {
    if (!c.size.empty()) {
        g.randomMapOptions.mapSize = c.size;
        g.randomMapOptions.mapGameType = c.gameType;
    }
    tarvoss::BattleRequest request;  // the map's locked alliances, none elsewhere
    request.skirmish = c.map;
    request.players = c.players;
    request.difficulty = 5;
    std::string error;
    ASSERT_TRUE(tarvoss::startBattle(g, request, &error)) << error;
}

// The mission as its briefing starts it, then the human's colour goes to the computer; a
// human turn already running (Red's, at the opening) is handed over at once.
void openMission(tarvoss::Game& g, const SoakCase& c) {
    tarvoss::closeMainMenu(g);
    g.battle.levelChoice = "Campaign0" + std::to_string(c.mission);
    tarvoss::campaignStart(g);
    tarvoss::BattleState& b = g.battle;
    const bool humanInTurn = b.colour(b.WhoseTurn).player == "Human";
    for (const char* name : tarvoss::BattleState::kColours)
        if (b.colour(name).player == "Human") b.colour(name).player = "Computer";
    if (humanInTurn && !g.battleScreen.computer.running && !g.battleScreen.battleOver) tarvoss::computersTurn(g);
}

using testing_support::idsArePositions;

bool shellInFlight(const tarvoss::Game& g) {
    if (!g.battle.GameObjects) return false;
    for (const auto& child : g.battle.GameObjects->children())
        if (child->name == "bullet") return true;
    return false;
}

int closedRounds(const tarvoss::Game& g) { return static_cast<int>(g.battle.colour("Red").trend.size()); }

class LongSoak : public ::testing::TestWithParam<SoakCase> {
protected:
    void SetUp() override {
        if (!std::getenv("TARVOSS_LONG_TESTS")) GTEST_SKIP() << "set TARVOSS_LONG_TESTS=1 for the long soak";
    }
};

TEST_P(LongSoak, BattlesEndWithoutStallingAndLeaveNoHandlerBehind) {
    const SoakCase& c = GetParam();
    testing_support::HeadlessGame hg(testing_support::HeadlessGame::Setup{c.seed});
    tarvoss::Game& g = hg.g();
    g.app.MaxUnlocked = 9;  // a won mission then leads back to the main menu, as every skirmish does
    hg.advance(kMenuSettleMs);
    ASSERT_EQ(g.app.screen, "mainMenu");
    const int handlersBefore = g.app.activeListeners;
    const std::size_t frameListenersBefore = g.pf.clock.frameListeners();
    const std::size_t bodiesBefore = g.pf.physics.bodyCount();

    if (c.mission) openMission(g, c);
    else openSkirmish(g, c);
    ASSERT_EQ(g.app.screen, "battle");

    tarvoss::Colour inTurn = g.battle.WhoseTurn;
    double turnSince = g.pf.clock.nowMs(), shellSince = 0;
    bool shell = false;
    while (!g.battleScreen.battleOver && closedRounds(g) < kRoundLimit) {
        g.pf.stepFrame();
        const double now = g.pf.clock.nowMs();
        if (g.battle.WhoseTurn != inTurn) {
            inTurn = g.battle.WhoseTurn;
            turnSince = now;
        }
        ASSERT_LT(now - turnSince, kTurnBoundMs) << inTurn << "'s turn never ended, round " << closedRounds(g) + 1;
        if (bool flying = shellInFlight(g); flying != shell) {
            shell = flying;
            shellSince = now;
        }
        ASSERT_TRUE(!shell || now - shellSince < kShellBoundMs) << "a shell of " << inTurn << " never came to rest";
        ASSERT_TRUE(idsArePositions(g)) << "at " << now << " ms, " << inTurn << " in turn";
    }

    if (g.battleScreen.battleOver) {
        hg.advance(500);
        hg.tap("quitButton");  // the winner's (or the draw's) quit control
    } else {
        tarvoss::showBattleResults(g);  // the round limit: as the in-game menu's end of game
    }
    hg.advance(500);
    ASSERT_EQ(g.app.screen, "stats");
    hg.tap("quitButton");
    hg.advance(kMenuSettleMs);
    ASSERT_EQ(g.app.screen, "mainMenu");
    EXPECT_EQ(g.app.activeListeners, handlersBefore);
    EXPECT_EQ(g.pf.clock.frameListeners(), frameListenersBefore);
    EXPECT_EQ(g.pf.physics.bodyCount(), bodiesBefore) << "bodies of the battle left in the world";
}

INSTANTIATE_TEST_SUITE_P(EveryBattle, LongSoak, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
