// The Veteran's thinking over whole turns on map 10 ("the biggest map", 88 units at the start),
// four Veteran colours, fog of war on: each iteration plays one colour's turn to its end and
// counts only the time its decisions took (purchases, every shot and every move chosen), not
// the physics and the frames around them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/veteran/VeteranMemory.h"
#include "app/Game.h"
#include "app/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "maps/MapCatalogue.h"
#include "platform/Platform.h"

namespace {

constexpr int kMap = 10;

std::filesystem::path scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvoss-veteran-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::filesystem::temp_directory_path();
    return buf.data();
}

struct VeteranBattle {
    std::filesystem::path dir = scratchDir();
    std::unique_ptr<tv::Platform> pf;
    std::unique_ptr<tarvoss::Game> g;

    VeteranBattle() {
        tv::PlatformOptions options;
        options.assetsDir = TARVOSS_BENCH_ASSETS;
        options.dataDir = dir;
        options.seed = 10;
        pf = std::make_unique<tv::Platform>(options);
        g = std::make_unique<tarvoss::Game>(*pf);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
        const tarvoss::SkirmishMapInfo& map = tarvoss::skirmishMapInfo(kMap);
        for (std::size_t i = 0; i < 4; ++i) {
            tarvoss::ColourState& c = g->battle.colour(tarvoss::BattleState::kColours[i]);
            c.player = "Computer";
            c.computer = "Veteran";
            c.team = std::string(1, map.alliances[i] == '.' ? '-' : map.alliances[i]);
        }
        g->battle.FogOfWarFlag = 1;
        g->battle.mapSelected = kMap;
        tarvoss::addGameScreen(*g);
    }
    ~VeteranBattle() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Plays the turn in progress to its end; the thinking time it took.
    double playTurn() {
        tarvoss::VeteranMemory& m = tarvoss::veteranMemory(*g);
        const double before = m.thinkingMs;
        const std::string colour = g->battle.WhoseTurn;
        while (!g->battleScreen.battleOver && g->battle.WhoseTurn == colour) pf->stepFrame();
        return tarvoss::veteranMemory(*g).thinkingMs - before;
    }
    int liveUnits() const {
        int n = 0;
        for (const tarvoss::UnitPtr& u : g->battle.tankObjects) n += u && u->lives > 0 && u->type != "Wall";
        return n;
    }
};

void BM_VeteranTurnOnMap10(benchmark::State& state) {
    VeteranBattle battle;
    const int unitsAtStart = battle.liveUnits();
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
    state.counters["unitsAtEnd"] = battle.liveUnits();
    state.counters["longestTurnMs"] = longest;
}
BENCHMARK(BM_VeteranTurnOnMap10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

}  // namespace
