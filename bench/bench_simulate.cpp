// SPDX-License-Identifier: GPL-3.0-or-later
// --simulate in the process: a whole battle of four computers (seed 1) played to its end on the
// virtual clock, as `tarvoss --headless --simulate --skirmish MAP --players CCCC --seed 1` does
// after its start-up. The counter is game time over processor time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "BenchGame.h"
#include "driver/BattleStart.h"
#include "driver/CommandLine.h"
#include "driver/Simulation.h"

namespace {

// The summary goes to /dev/null, not into the benchmark's own report.
int simulateQuietly(tarvoss::Game& g, const tarvoss::Options& options) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    const int status = tarvoss::runSimulation(g, options);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(null);
    ::close(saved);
    return status;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_Simulate(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    double gameMs = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::BenchGame bg(1);
        tarvoss::Options o;
        o.simulate = true;
        o.battle.skirmish = map;
        o.battle.players = "CCCC";
        bg.g->recording.keepBattles = false;
        std::string error;
        if (!tarvoss::startBattle(*bg.g, o.battle, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double startMs = bg.pf->clock.nowMs();
        state.ResumeTiming();
        const double cpuStart = cpuSeconds();
        if (simulateQuietly(*bg.g, o) != 0) state.SkipWithError("the battle got stuck");
        cpu += cpuSeconds() - cpuStart;
        gameMs += bg.pf->clock.nowMs() - startMs;
    }
    state.counters["gameSeconds"] = gameMs / 1000 / static_cast<double>(state.iterations());
    state.counters["timesRealTime"] = cpu > 0 ? gameMs / 1000 / cpu : 0;
}
BENCHMARK(BM_Simulate)->Arg(1)->Arg(5)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
