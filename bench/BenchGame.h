// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game started headless for a benchmark: the build's generated assets, a documents folder of
// its own (removed afterwards), a fixed seed, the main menu closed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/BattleStart.h"
#include "driver/GameWiring.h"
#include "BenchSupport.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "app/Startup.h"
#include "platform/Platform.h"

namespace bench_support {

struct BenchGame {
    std::filesystem::path dir = tempDir();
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
        tarvoss::wireGame(*g);
        tarvoss::startUp(*g);
        tarvoss::closeMainMenu(*g);
    }
    ~BenchGame() {
        g.reset();
        pf.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A skirmish of four computers (C the standard one, V the Veteran) in the map's own
    // alliances, opened as the command line opens one.
    void openComputers(int map, char letter, int difficulty) {
        tarvoss::BattleRequest request;
        request.skirmish = map;
        request.players = std::string(4, letter);
        request.difficulty = difficulty;
        std::string error;
        if (!tarvoss::startBattle(*g, request, &error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};

}  // namespace bench_support
