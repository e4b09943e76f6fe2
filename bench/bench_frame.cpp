// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a full battle: map 10 ("The Battlefield", four armies of 22 among trees) with
// four human players, headless. Measures a whole game step (at rest and with everything on
// the move), a software render of the screen, a screenshot and the fog-of-war pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BenchGame.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "app/Startup.h"
#include "battle/rules/Effects.h"
#include "battle/turns/BattleOpening.h"
#include "battle/rules/FogOfWar.h"
#include "platform/Platform.h"

namespace {

// A started game with the battle open, Red in turn, fog of war on.
struct OpenBattle : bench_support::BenchGame {
    explicit OpenBattle(int pixelsW = 854, int pixelsH = 480) : BenchGame(11, pixelsW, pixelsH) {
        for (const char* colour : tarvoss::BattleState::kColours) {
            g->battle.colour(colour).player = "Human";
            g->battle.colour(colour).team = tarvoss::Team::None;
        }
        g->battle.FogOfWarFlag = 1;
        g->battle.mapSelected = 10;
        tarvoss::addGameScreen(*g);
        pf->advance(500);  // settle: the first frames place everything
    }
};

void BM_BattleFrame(benchmark::State& state) {
    OpenBattle battle;
    for (auto _ : state) battle.pf->stepFrame();
    state.counters["units"] = battle.g->battle.tankObjects.size();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The same battle with units on the move: each second the first N records (22: Red's army, 88:
// every unit) are sent toward the middle of the map, so their bodies are awake, slide, turn and
// run into each other and into the trees. The game itself moves one unit at a time.
void BM_BattleFrameMoving(benchmark::State& state) {
    OpenBattle battle;
    const tarvoss::WorldLimits& world = battle.g->battle.worldLimits;
    const float midX = (world.XMin + world.XMax) / 2, midY = (world.YMin + world.YMax) / 2;
    const int moving = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            int sent = 0;
            for (const tarvoss::UnitPtr& u : battle.g->battle.tankObjects) {
                if (sent == moving) break;
                if (!u || !u->view || !u->view->body()) continue;
                float dx = midX - u->x(), dy = midY - u->y(), len = std::max(1.f, std::hypot(dx, dy));
                u->view->body()->setLinearVelocity({dx / len * 150, dy / len * 150});
                u->view->body()->setAngularVelocity(30);
                ++sent;
            }
            state.ResumeTiming();
        }
        battle.pf->stepFrame();
    }
}
BENCHMARK(BM_BattleFrameMoving)->Arg(1)->Arg(22)->Arg(88)->Unit(benchmark::kMicrosecond);

// Spreads `count` units over the visible part of the battlefield, every other one smoking
// (damaged) and the rest burning (destroyed), as after a long exchange of fire.
void setAlight(OpenBattle& battle, int count) {
    tarvoss::Game& g = *battle.g;
    const tv::Affine toWorld = g.battle.GameObjects->localTransform().inverse();
    const int columns = 8, rows = (count + columns - 1) / columns;
    int placed = 0;
    for (const tarvoss::UnitPtr& u : g.battle.tankObjects) {
        if (placed == count) break;
        if (!u || !u->view || u->livesinitial < 2) continue;
        const float sx = 140 + 690.f * static_cast<float>(placed % columns) / (columns - 1);
        const float sy = 60 + 360.f * static_cast<float>(placed / columns) / std::max(1, rows - 1);
        const tv::Vec2 w = toWorld.apply({sx, sy});
        u->x() = w.x;
        u->y() = w.y;
        u->lives = placed % 2 == 0 ? 1 : 0;
        ++placed;
    }
    tarvoss::tankSmoke(g);
    battle.pf->advance(100);
}

// The software render of the whole screen onto the platform's surface at a pixel size, with
// a number of units smoking and burning; each iteration first runs a game step (not timed),
// so the looping smoke and flames show a new frame as in a running game.
void BM_BattleRender(benchmark::State& state) {
    OpenBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    setAlight(battle, static_cast<int>(state.range(2)));
    for (auto _ : state) {
        state.PauseTiming();
        battle.pf->stepFrame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(battle.pf->render());
    }
    state.counters["marks"] = static_cast<double>(battle.g->battle.smoke.size());
}
BENCHMARK(BM_BattleRender)
    ->ArgNames({"w", "h", "alight"})
    ->ArgsProduct({{854}, {480}, {0, 10, 40}})
    ->ArgsProduct({{1920}, {1080}, {0, 10, 40}})
    ->ArgsProduct({{2560}, {1440}, {0, 10, 40}})
    ->Unit(benchmark::kMillisecond);

// A screenshot: the render plus the PNG encoding and the file write.
void BM_BattleScreenshot(benchmark::State& state) {
    OpenBattle battle;
    auto png = battle.dir / "frame.png";
    for (auto _ : state) benchmark::DoNotOptimize(battle.pf->screenshot(png));
}
BENCHMARK(BM_BattleScreenshot)->Unit(benchmark::kMillisecond);

void BM_FogOfWar(benchmark::State& state) {
    OpenBattle battle;
    for (auto _ : state) tarvoss::fogOfWar(*battle.g);
    state.counters["trees"] = battle.g->battle.treeObjects.size();
}
BENCHMARK(BM_FogOfWar)->Unit(benchmark::kMicrosecond);

}  // namespace
