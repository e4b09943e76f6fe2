// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player's steps in the middle of a battle: map 5 ("the crossing"), four computer
// colours, fog of war on, played on from the opening until three rounds have closed and a
// colour with a base is in turn. Each iteration is one step from that same position.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "ai/ComputerPlayer.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "game/TurnTimers.h"
#include "maps/MapCatalogue.h"
#include "platform/Platform.h"

namespace {

constexpr int kMap = 5;
constexpr int kRoundsBefore = 3;

struct MidBattle : bench_support::BenchGame {
    MidBattle() : BenchGame(5) {
        openComputers(kMap, 'C', 5);
        while (!g->battleScreen.battleOver && g->battle.colour("Red").trend.size() < kRoundsBefore) pf->stepFrame();
        // On to the first moment a computer with a live base has its turn running.
        while (!g->battleScreen.battleOver && !(g->battleScreen.computer.running && ownsBase())) pf->stepFrame();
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
