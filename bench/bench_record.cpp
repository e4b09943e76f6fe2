// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping battles: what recording adds to a frame with input, how long resuming a long battle
// takes, and how big its record is.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/GameWiring.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "platform/Platform.h"
#include "BenchSupport.h"
#include "record/RecordFiles.h"
#include "record/Recorder.h"
#include "record/ReplaySession.h"
#include "record/Resume.h"

namespace {

struct Session {
    std::filesystem::path dir = bench_support::tempDir();
    std::unique_ptr<tv::Platform> pf;
    std::unique_ptr<tarvoss::Game> g;
    explicit Session(std::uint64_t seed = 11) {
        tv::PlatformOptions options;
        options.assetsDir = TARVOSS_BENCH_ASSETS;
        options.dataDir = dir;
        options.seed = seed;
        pf = std::make_unique<tv::Platform>(options);
        g = std::make_unique<tarvoss::Game>(*pf);
        tarvoss::wireGame(*g);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
    }
    ~Session() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void open(int map, const char* players) {
        for (int i = 0; i < 4; ++i) {
            const char l = players[i];
            g->battle.colour(tarvoss::BattleState::kColours[i]).player =
                l == 'H' ? "Human" : l == 'C' ? "Computer" : "None";
            g->battle.colour(tarvoss::BattleState::kColours[i]).team = tarvoss::Team::None;
        }
        g->battle.FogOfWarFlag = 1;
        g->battle.mapSelected = map;
        tarvoss::addGameScreen(*g);
    }
};

// A point of a window `windowW` pixels wide, as the window hands it to the game.
float fromWindow(int px, int windowW) {
    return static_cast<float>(px) * tv::Platform::kScreenW / static_cast<float>(windowW);
}

// A human's drag as a window delivers it: a touch a step apart, one per step, at whole
// pixels of a window windowW pixels wide and in proportion (854: the screen's own size).
void humanDrag(tarvoss::Game& g, float x, float y, float dx, float dy, int steps, int windowW) {
    const float toPixels = static_cast<float>(windowW) / tv::Platform::kScreenW;
    auto touch = [&](tv::TouchPhase phase, float px, float py) {
        g.pf.input.touch(phase, fromWindow(static_cast<int>(std::lround(px * toPixels)), windowW),
                         fromWindow(static_cast<int>(std::lround(py * toPixels)), windowW));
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
std::string playRounds(Session& s, int map, const char* players, int rounds, int windowW = 854) {
    s.open(map, players);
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
        Session played;
        record = playRounds(played, map, players, rounds);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Session>(99);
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
// and in a full-screen window 1920 pixels wide, whose points fall between the screen's.
void BM_RecordSizeMap1FourHumans100Rounds(benchmark::State& state) {
    for (auto _ : state) {
        Session played;
        const std::string record = playRounds(played, 1, "HHHH", 100, static_cast<int>(state.range(0)));
        state.counters["recordKB"] = static_cast<double>(record.size()) / 1024;
        state.counters["rounds"] = played.g->battle.turnsPlayed;
    }
}
BENCHMARK(BM_RecordSizeMap1FourHumans100Rounds)->Arg(854)->Arg(1920)->Iterations(1)->Unit(benchmark::kMillisecond);

// One logic frame of map 10 with four humans while a drag goes on: a touch event and a step,
// without (0) and with (1) the battle being recorded.
void BM_FrameWithInput(benchmark::State& state) {
    Session s;
    s.g->recording.keepBattles = state.range(0) == 1;
    s.open(10, "HHHH");
    s.pf->advance(500);
    tv::Input& input = s.pf->input;
    input.touch(tv::TouchPhase::Began, 100, 100);
    int i = 0;
    for (auto _ : state) {
        input.touch(tv::TouchPhase::Moved, 100 + static_cast<float>(i % 200) * 0.37f, 100);
        s.pf->stepFrame();
        ++i;
    }
    state.counters["recordKB"] = static_cast<double>(tarvoss::recordTextNow(*s.g).size()) / 1024;
}
BENCHMARK(BM_FrameWithInput)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
