// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping battles: what recording adds to a frame with input, how long resuming a long battle
// takes, and how big its record is.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "driver/BattleStart.h"
#include "record/RecordFiles.h"
#include "record/Recorder.h"
#include "record/ReplaySession.h"
#include "record/Resume.h"

namespace {

using bench_support::BenchGame;

// A skirmish opened as the command line opens one.
void openSkirmish(BenchGame& s, int map, const char* players) {
    tarvoss::BattleRequest request;
    request.skirmish = map;
    request.players = players;
    std::string error;
    if (!tarvoss::startBattle(*s.g, request, &error)) std::fprintf(stderr, "bench_record: %s\n", error.c_str());
}

// A human's drag as a window delivers it: a touch a step apart, one per step, at whole
// pixels of a window windowW pixels wide and in proportion (854: the screen's own size).
void humanDrag(tarvoss::Game& g, float x, float y, float dx, float dy, int steps, int windowW) {
    const float w = static_cast<float>(windowW), toPixels = w / tv::Platform::kScreenW;
    auto touch = [&](tv::TouchPhase phase, float px, float py) {
        const tv::Vec2 p = tv::Platform::screenPointOf(std::round(px * toPixels), std::round(py * toPixels), w,
                                                       w * tv::Platform::kScreenH / tv::Platform::kScreenW);
        g.pf.input.touch(phase, p.x, p.y);
    };
    touch(tv::TouchPhase::Began, x, y);
    for (int i = 1; i <= steps; ++i) {
        g.pf.stepFrame();
        touch(tv::TouchPhase::Moved, x + dx * i / steps, y + dy * i / steps);
    }
    touch(tv::TouchPhase::Ended, x + dx, y + dy);
}

void tap(tarvoss::Game& g, const tv::DisplayObject& obj) {
    tv::Rect r = obj.screenBounds();
    g.pf.input.touch(tv::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
    g.pf.input.touch(tv::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
}

// Plays until `rounds` rounds have closed: computers by themselves, humans with three drags
// of half a second each over twenty seconds, then the end of the turn.
std::string playRounds(BenchGame& s, int map, const char* players, int rounds, int windowW = 854) {
    openSkirmish(s, map, players);
    tarvoss::Game& g = *s.g;
    const std::int64_t giveUp = 60LL * 60 * 60 * 20;  // twenty hours of game time
    while (g.battle.turnsPlayed < rounds && !g.battleScreen.battleOver && g.pf.clock.frame() < giveUp) {
        const bool humanInTurn = g.battle.colour(g.battle.WhoseTurn).player == "Human" && !g.battleScreen.computer.running;
        if (!humanInTurn) {
            g.pf.advance(1000);
            continue;
        }
        if (g.battleScreen.turnSymbolButton) tap(g, *g.battleScreen.turnSymbolButton);
        g.pf.advance(500);
        for (int d = 0; d < 3; ++d) {
            humanDrag(g, 300 + 100 * d, 200, 60, 40, 30, windowW);
            g.pf.advance(6000);
        }
        if (g.battleScreen.turnSymbol) tap(g, *g.battleScreen.turnSymbol);
        g.pf.advance(100);
    }
    return tarvoss::recordTextNow(g);
}

void resumeBench(benchmark::State& state, int map, const char* players, int rounds) {
    std::string record;
    {
        BenchGame played(11);
        record = playRounds(played, map, players, rounds);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<BenchGame>(99);
        fresh->g->pf.documents.write(tarvoss::kUnfinishedRecord, record);
        state.ResumeTiming();
        std::string error;
        tarvoss::resumeBattle(*fresh->g, &error);
        tarvoss::runSessionsToEnd(*fresh->g);
        state.PauseTiming();
        if (fresh->g->recording.firstMismatch) state.SkipWithError("the resume did not match");
        state.counters["gameSeconds"] = static_cast<double>(fresh->g->pf.clock.nowMs()) / 1000;
        state.counters["rounds"] = fresh->g->battle.turnsPlayed;
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["recordKB"] = static_cast<double>(record.size()) / 1024;
}

void BM_ResumeMap10After30Rounds(benchmark::State& state) { resumeBench(state, 10, "CCCC", 30); }
BENCHMARK(BM_ResumeMap10After30Rounds)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ResumeMap10HumanAndComputersAfter30Rounds(benchmark::State& state) { resumeBench(state, 10, "HCCC", 30); }
BENCHMARK(BM_ResumeMap10HumanAndComputersAfter30Rounds)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ResumeMap10FourHumansAfter30Rounds(benchmark::State& state) { resumeBench(state, 10, "HHHH", 30); }
BENCHMARK(BM_ResumeMap10FourHumansAfter30Rounds)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ResumeMap1FourComputersAfter100Rounds(benchmark::State& state) { resumeBench(state, 1, "CCCC", 100); }
BENCHMARK(BM_ResumeMap1FourComputersAfter100Rounds)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ResumeMap1FourHumansAfter100Rounds(benchmark::State& state) { resumeBench(state, 1, "HHHH", 100); }
BENCHMARK(BM_ResumeMap1FourHumansAfter100Rounds)->Iterations(3)->Unit(benchmark::kMillisecond);

// The record of 100 rounds of four humans on map 1, played in a window of the screen's size
// and in full-screen windows 1920 and 2560 pixels wide, whose pixels fall between the screen's
// points.
void BM_RecordSizeMap1FourHumans100Rounds(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame played(11);
        const std::string record = playRounds(played, 1, "HHHH", 100, static_cast<int>(state.range(0)));
        state.counters["recordKB"] = static_cast<double>(record.size()) / 1024;
        state.counters["rounds"] = played.g->battle.turnsPlayed;
    }
}
BENCHMARK(BM_RecordSizeMap1FourHumans100Rounds)->Arg(854)->Arg(1920)->Arg(2560)->Iterations(1)->Unit(benchmark::kMillisecond);

// One logic frame of map 10 with four humans while a drag goes on in a 1920-wide window: a
// touch event and a step, without (0) and with (1) the battle being recorded.
void BM_FrameWithInput(benchmark::State& state) {
    BenchGame s(11);
    s.g->recording.keepBattles = state.range(0) == 1;
    openSkirmish(s, 10, "HHHH");
    s.pf->advance(500);
    tv::Input& input = s.pf->input;
    input.touch(tv::TouchPhase::Began, 100, 100);
    int i = 0;
    for (auto _ : state) {
        const tv::Vec2 p = tv::Platform::screenPointOf(static_cast<float>(225 + i % 200), 225, 1920, 1080);
        input.touch(tv::TouchPhase::Moved, p.x, p.y);
        s.pf->stepFrame();
        ++i;
    }
    state.counters["recordKB"] = static_cast<double>(tarvoss::recordTextNow(*s.g).size()) / 1024;
}
BENCHMARK(BM_FrameWithInput)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
