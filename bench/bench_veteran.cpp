// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran's thinking over whole turns on map 10 ("the biggest map", 88 units at the start),
// four Veteran colours, fog of war on: each iteration plays one colour's turn to its end and
// counts only the time its decisions took (purchases, every shot and every move chosen), not
// the physics and the frames around them. Armies without a base lie in wait until they see an
// enemy or a dozen rounds have passed, so the turns are counted from the battle's first shot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "BenchGame.h"
#include "ai/veteran/VeteranMemory.h"
#include "battle/turns/BattleOpening.h"
#include "maps/MapCatalogue.h"

namespace {

constexpr int kMap = 10;

struct VeteranBattle : bench_support::BenchGame {
    VeteranBattle() : BenchGame(10) {
        openComputers(kMap, 'V', g->battle.diffStatus);
    }
    // Plays the turn in progress to its end; the thinking time it took.
    double playTurn() {
        tarvoss::VeteranMemory& m = tarvoss::veteranMemory(*g);
        const double before = m.thinkingMs;
        const tarvoss::Colour colour = g->battle.WhoseTurn;
        while (!g->battleScreen.battleOver && g->battle.WhoseTurn == colour) pf->stepFrame();
        return tarvoss::veteranMemory(*g).thinkingMs - before;
    }
    bool anyShotFired() { return !tarvoss::veteranMemory(*g).lastShotRound.empty(); }
    int liveUnits() const {
        int n = 0;
        for (const tarvoss::UnitPtr& u : g->battle.tankObjects) n += u && u->lives > 0 && u->type != "Wall";
        return n;
    }
};

void BM_VeteranTurnOnMap10(benchmark::State& state) {
    VeteranBattle battle;
    const int unitsAtStart = battle.liveUnits();
    while (!battle.anyShotFired() && !battle.g->battleScreen.battleOver) battle.playTurn();
    const int roundsBeforeFirstShot = battle.g->battle.turnsPlayed;
    double longest = 0;
    for (auto _ : state) {
        if (battle.g->battleScreen.battleOver) {
            state.SkipWithError("the battle ended");
            break;
        }
        const double ms = battle.playTurn();
        longest = std::max(longest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["unitsAtStart"] = unitsAtStart;
    state.counters["roundsBeforeFirstShot"] = roundsBeforeFirstShot;
    state.counters["unitsAtEnd"] = battle.liveUnits();
    state.counters["longestTurnMs"] = longest;
}
BENCHMARK(BM_VeteranTurnOnMap10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

}  // namespace
