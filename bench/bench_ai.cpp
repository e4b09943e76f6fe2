// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player's steps in the middle of a battle: map 5 ("the crossing"), four computer
// colours, fog of war on, played on from the opening until three rounds have closed and a
// colour with a base is in turn. Each iteration is one step from that same position.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "app/Game.h"
#include "app/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "battle/turns/TurnTimers.h"
#include "maps/MapCatalogue.h"
#include "platform/Platform.h"
#include "BenchSupport.h"

namespace {

constexpr int kMap = 5;
constexpr int kRoundsBefore = 3;

struct MidBattle {
    std::filesystem::path dir = bench_support::tempDir();
    std::unique_ptr<tv::Platform> pf;
    std::unique_ptr<tarvoss::Game> g;

    MidBattle() {
        tv::PlatformOptions options;
        options.assetsDir = TARVOSS_BENCH_ASSETS;
        options.dataDir = dir;
        options.seed = 5;
        pf = std::make_unique<tv::Platform>(options);
        g = std::make_unique<tarvoss::Game>(*pf);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
        const tarvoss::SkirmishMapInfo& map = tarvoss::skirmishMapInfo(kMap);
        for (std::size_t i = 0; i < 4; ++i) {
            tarvoss::ColourState& c = g->battle.colour(tarvoss::BattleState::kColours[i]);
            c.player = "Computer";
            c.team = std::string(1, map.alliances[i] == '.' ? '-' : map.alliances[i]);
        }
        g->battle.FogOfWarFlag = 1;
        g->battle.diffStatus = 5;
        g->battle.mapSelected = kMap;
        tarvoss::addGameScreen(*g);
        while (!g->battleScreen.battleOver && g->battle.colour("Red").trend.size() < kRoundsBefore) pf->stepFrame();
        // On to the first moment a computer with a live base has its turn running.
        while (!g->battleScreen.battleOver && !(g->battleScreen.computer.running && ownsBase())) pf->stepFrame();
    }
    ~MidBattle() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool ownsBase() const {
        for (const tarvoss::UnitPtr& u : g->battle.tankObjects)
            if (u && u->colour == g->battle.WhoseTurn && u->type == "Base" && u->lives > 0) return true;
        return false;
    }
    void restoreMoves() {
        for (const tarvoss::UnitPtr& u : g->battle.tankObjects)
            if (u && u->colour == g->battle.WhoseTurn) u->moves = u->reset;
    }
    int liveUnits() const {
        int n = 0;
        for (const tarvoss::UnitPtr& u : g->battle.tankObjects) n += u && u->lives > 0;
        return n;
    }
};

// One unit, one move: its goal from what lies around it, the push, the timers that follow.
void BM_ComputerMove(benchmark::State& state) {
    MidBattle battle;
    for (auto _ : state) {
        state.PauseTiming();
        battle.restoreMoves();
        tarvoss::cancelTurnTimers(*battle.g);
        state.ResumeTiming();
        tarvoss::computerMove(*battle.g);
    }
    state.counters["units"] = battle.liveUnits();
}
BENCHMARK(BM_ComputerMove)->Unit(benchmark::kMicrosecond);

// The purchase at the start of a turn, from the same money each time. What it buys stays in
// the battle (lists only grow), so the runs are kept short.
void BM_ComputerBuy(benchmark::State& state) {
    MidBattle battle;
    tarvoss::ColourState& colour = battle.g->battle.colour(battle.g->battle.WhoseTurn);
    const int money = colour.money;
    for (auto _ : state) {
        state.PauseTiming();
        colour.money = money;
        state.ResumeTiming();
        tarvoss::computerBuy(*battle.g);
    }
    state.counters["units"] = battle.liveUnits();
    state.counters["money"] = money;
}
BENCHMARK(BM_ComputerBuy)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5);

}  // namespace
