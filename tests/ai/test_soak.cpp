// SPDX-License-Identifier: GPL-3.0-or-later
// Computer-only battles on every skirmish map, a few rounds each: every turn must end, every
// shell must come to rest, and the unit list must stay sound (ids are positions, tankId one past
// the end, no colour's money below zero after its purchases).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "driver/BattleStart.h"
#include "driver/Simulation.h"
#include "maps/MapCatalogue.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"

namespace ai_test {
namespace {

constexpr int kRounds = 2;
// Measured on the game's clock, not in real time, like the bound for shells below.
constexpr double kTurnBoundMs = 15 * 60 * 1000.0;  // far beyond the longest computer turn
constexpr double kShellBoundMs = 60 * 1000.0;

struct SoakCase {
    int map;
    std::string players;  // Red Blue Yellow Green: C or N
    std::uint64_t seed;
};

// Builds names such as Map3_CCNN_Seed2. GoogleTest wants parameter names that are unique and made
// of letters, digits and underscores, so every field that differs between cases has to appear
// here.
std::string nameOf(const SoakCase& c) {
    return "Map" + std::to_string(c.map) + "_" + c.players + "_Seed" + std::to_string(c.seed);
}

std::string caseName(const ::testing::TestParamInfo<SoakCase>& info) { return nameOf(info.param); }

// ctest lists a case by its name, not by the bytes of its record.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << nameOf(c); }

// Four cases for each map: all four sides played by the computer or just Red and Blue, each with
// two seeds.
std::vector<SoakCase> allMaps() {
    std::vector<SoakCase> cases;
    for (int map = 1; map <= tarvoss::kSkirmishMaps; ++map)
        for (const char* players : {"CCCC", "CCNN"})
            for (std::uint64_t seed : {1u, 2u}) cases.push_back({map, players, seed});
    return cases;
}

// The sides as the command line opens them: the map's locked alliances, none elsewhere.
void openComputerBattle(tarvoss::Game& g, const SoakCase& c) {
    tarvoss::BattleRequest request;
    request.skirmish = c.map;
    request.players = c.players;
    request.difficulty = 5;
    std::string error;
    // ASSERT needs a function that returns void, and it leaves only this helper. The caller
    // carries on, so it has to check for itself that the battle opened.
    ASSERT_TRUE(tarvoss::startBattle(g, request, &error)) << error;
}

::testing::AssertionResult recordsSound(const tarvoss::Game& g) {
    // A failed id check is passed on as it is, with its own message. After it, a balance of
    // exactly 0 is still sound.
    if (auto ids = testing_support::idsArePositions(g); !ids) return ids;
    for (const char* name : tarvoss::BattleState::kColours)
        if (g.battle.colour(name).money < 0)
            return ::testing::AssertionFailure() << name << " money " << g.battle.colour(name).money;
    return ::testing::AssertionSuccess();
}

// Returns the first shell found, or null when none flies. The caller compares the pointer with
// that of the last frame to notice a new shell.
const tv::DisplayObject* shellInFlight(const tarvoss::Game& g) {
    if (!g.battle.GameObjects) return nullptr;
    for (const auto& child : g.battle.GameObjects->children())
        if (child->name == "bullet") return child.get();
    return nullptr;
}

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, ComputersPlayWithoutStallingOrBreakingTheRecords) {
    const SoakCase& c = GetParam();
    testing_support::HeadlessGame hg(testing_support::HeadlessGame::Setup{c.seed});
    tarvoss::Game& g = hg.g();
    openComputerBattle(g, c);
    // Stops the test if openComputerBattle failed, before the loop below runs on a game without a
    // battle.
    ASSERT_EQ(g.app.screen, "battle");

    tarvoss::Colour inTurn = g.battle.WhoseTurn;
    double turnSince = g.pf.clock.nowMs();
    const tv::DisplayObject* shell = nullptr;
    double shellSince = 0;
    // Red's trend gains one entry a round, so its length serves as the round counter. A battle won
    // earlier ends the loop too.
    while (!g.battleScreen.battleOver && static_cast<int>(g.battle.colour("Red").trend.size()) < kRounds) {
        g.pf.stepFrame();
        const double now = g.pf.clock.nowMs();
        // The time limit is for one turn: the count starts again whenever another colour comes
        // into play.
        if (g.battle.WhoseTurn != inTurn) {
            inTurn = g.battle.WhoseTurn;
            turnSince = now;
        }
        ASSERT_LT(now - turnSince, kTurnBoundMs) << inTurn << "'s turn never ended";
        // A change to null counts as well, so the timer restarts with each shell and does not add
        // up over a chain of shots.
        if (const tv::DisplayObject* flying = shellInFlight(g); flying != shell) {
            shell = flying;
            shellSince = now;
        }
        ASSERT_TRUE(!shell || now - shellSince < kShellBoundMs) << "a shell of " << inTurn << " never came to rest";
        ASSERT_TRUE(recordsSound(g)) << "at " << now << " ms, " << inTurn << " in turn";
    }
}

INSTANTIATE_TEST_SUITE_P(AllMaps, SoakTest, ::testing::ValuesIn(allMaps()), caseName);

// --simulate, run in the process: the summary on standard output, the exit code returned.
struct SimulationRun {
    int exitCode = 0;
    std::string out, err;
};

// Opens the battle, lets meddle disturb it, then runs the simulation with both output streams
// captured. Capturing starts after the opening, so out and err hold only what runSimulation
// writes.
SimulationRun simulate(tarvoss::Game& g, const tarvoss::Options& options,
                       const std::function<void(tarvoss::Game&)>& meddle = nullptr) {
    std::string error;
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
    EXPECT_TRUE(tarvoss::startBattle(g, options.battle, &error)) << error;
    if (meddle) meddle(g);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    SimulationRun run;
    run.exitCode = tarvoss::runSimulation(g, options);
    // Fetching the text also ends the capture, which must happen before another one can begin.
    run.out = ::testing::internal::GetCapturedStdout();
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

tarvoss::Options simulationOptions() {
    tarvoss::Options o;
    o.simulate = o.json = true;
    return o;
}

TEST(Simulation, PlaysASkirmishToItsWinnerAndReportsTheStatistics) {
    testing_support::HeadlessGame hg(testing_support::HeadlessGame::Setup{4});
    tarvoss::Options o = simulationOptions();
    o.battle.skirmish = 11;
    o.battle.players = "CCNN";
    const SimulationRun run = simulate(hg.g(), o);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const tarvoss::Game& g = hg.g();
    ASSERT_TRUE(g.battleScreen.battleOver);
    // The emblem's name starts with the winning colour, so the part before SymbolBig is what the
    // summary should call the winner.
    const std::string winner = tarvoss::winnerEmblem(g).substr(0, tarvoss::winnerEmblem(g).find("SymbolBig"));
    // A battle won during Red's turn counts that round too, though Red's turn has not ended.
    const int rounds = g.battle.turnsPlayed + (g.battle.WhoseTurn == tarvoss::Colour::Red ? 1 : 0);
    EXPECT_NE(run.out.find("{\"winner\":\"" + winner + "\",\"rounds\":" + std::to_string(rounds)),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"colours\":{\"Red\":{\"player\":\"Computer\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"units\":" + std::to_string(g.battle.colour("Blue").statUnits)), std::string::npos);
    // A side left out of the battle is still listed, with no player, a dash for its team and no
    // units.
    EXPECT_NE(run.out.find("\"Yellow\":{\"player\":\"None\",\"team\":\"-\",\"units\":0,"), std::string::npos);
}

TEST(Simulation, AMissionPlaysWithRedInTheComputersHandsUpToTheRoundLimit) {
    testing_support::HeadlessGame hg(testing_support::HeadlessGame::Setup{3});
    tarvoss::Options o = simulationOptions();
    o.battle.mission = 1;
    o.maxRounds = 2;
    const SimulationRun run = simulate(hg.g(), o);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind from position 0 can match only at the very start, so the summary has to be the first
    // thing written to standard output.
    EXPECT_EQ(run.out.rfind("{\"winner\":\"none\",\"rounds\":2,", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"Red\":{\"player\":\"Computer\""), std::string::npos) << run.out;
    EXPECT_EQ(hg.g().battle.colour("Red").trend.size(), 2u);
}

TEST(Simulation, ABattleWhoseTurnNeverEndsIsStoppedAsStuck) {
    testing_support::HeadlessGame hg(testing_support::HeadlessGame::Setup{5});
    tarvoss::Options o = simulationOptions();
    o.battle.skirmish = 11;
    o.battle.players = "CCNN";
    // Without its timers the turn has nothing left to carry it on, so no round is ever completed.
    const SimulationRun run = simulate(hg.g(), o, [](tarvoss::Game& g) { tarvoss::cancelTurnTimers(g); });
    // Exit code 3 marks a stuck battle. The summary is still printed, with no winner and 0 rounds,
    // and the reason goes to standard error.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out.rfind("{\"winner\":\"none\",\"rounds\":0,", 0), 0u) << run.out;
    EXPECT_NE(run.err.find("stuck"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ai_test
