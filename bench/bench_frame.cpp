// One frame of a full battle: map 10 ("The Battlefield", four armies of 22 among trees) with
// four human players, headless. Measures a whole game step, a render of the
// screen and the fog-of-war pass on that battle.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "battle/turns/FogOfWar.h"
#include "platform/Platform.h"

namespace {

std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvoss-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::filesystem::temp_directory_path();
    return buf.data();
}

// A started game with the battle open, Red in turn, fog of war on.
struct OpenBattle {
    std::filesystem::path dir = tempDir();
    std::unique_ptr<tv::Platform> pf;
    std::unique_ptr<tarvoss::Game> g;

    OpenBattle() {
        tv::PlatformOptions options;
        options.assetsDir = TARVOSS_BENCH_ASSETS;
        options.dataDir = dir;
        options.seed = 11;
        pf = std::make_unique<tv::Platform>(options);
        g = std::make_unique<tarvoss::Game>(*pf);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
        for (const char* colour : tarvoss::BattleState::kColours) {
            g->battle.colour(colour).player = "Human";
            g->battle.colour(colour).team = "-";
        }
        g->battle.FogOfWarFlag = 1;
        g->battle.mapSelected = 10;
        tarvoss::addGameScreen(*g);
        pf->advance(500);  // settle: the first frames place everything
    }
    ~OpenBattle() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    OpenBattle battle;
    for (auto _ : state) battle.pf->stepFrame();
    state.counters["units"] = battle.g->battle.tankObjects.size();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The platform has no render-only call: this is a headless screenshot, the software render
// plus the PNG encoding and the file write.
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
