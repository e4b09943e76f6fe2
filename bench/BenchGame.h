// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game started headless for a benchmark: the build's generated assets, a documents folder of
// its own (removed afterwards), a fixed seed, the main menu closed.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "app/Startup.h"
#include "maps/MapCatalogue.h"
#include "platform/Platform.h"

namespace bench_support {

inline std::filesystem::path scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvoss-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::filesystem::temp_directory_path();
    return buf.data();
}

struct BenchGame {
    std::filesystem::path dir = scratchDir();
    std::unique_ptr<tv::Platform> pf;
    std::unique_ptr<tarvoss::Game> g;

    // The screen is drawn at pixelsW x pixelsH (the 854 x 480 points stretched over them).
    explicit BenchGame(std::uint64_t seed, int pixelsW = 854, int pixelsH = 480) {
        tv::PlatformOptions options;
        options.assetsDir = TARVOSS_BENCH_ASSETS;
        options.dataDir = dir;
        options.seed = seed;
        options.pixelsW = pixelsW;
        options.pixelsH = pixelsH;
        pf = std::make_unique<tv::Platform>(options);
        g = std::make_unique<tarvoss::Game>(*pf);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
    }
    ~BenchGame() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Every colour played by the computer of that kind, in the map's own alliances.
    void computersOnMap(int map, const char* computer) {
        const tarvoss::SkirmishMapInfo& info = tarvoss::skirmishMapInfo(map);
        for (std::size_t i = 0; i < 4; ++i) {
            tarvoss::ColourState& c = g->battle.colour(tarvoss::BattleState::kColours[i]);
            c.player = "Computer";
            c.computer = computer;
            c.team = std::string(1, info.alliances[i] == '.' ? '-' : info.alliances[i]);
        }
        g->battle.mapSelected = map;
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};

}  // namespace bench_support
