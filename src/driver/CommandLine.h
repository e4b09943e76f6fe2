// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Translation.h"

namespace tarvoss {

struct BattleRequest {
    std::optional<int> skirmish;  // map 1..12
    std::optional<int> mission;   // campaign mission 1..8
    std::string players = "HCNN";  // one letter per colour, Red Blue Yellow Green: H, C or N
    std::string teams = "----";    // '-', 'A' or 'B' per colour
    int fog = 1;
    int difficulty = 1;
};

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    bool console = false;
    bool fullscreen = false;
    std::string renderer = "automatic";  // or "software", "accelerated"
    int screenW = 854, screenH = 480;  // pixels of a headless screenshot, and of the window as it opens
    bool windowModeGiven = false;  // --fullscreen or --windowed: the saved choice is set aside for this run
    bool noSound = false;
    bool noMusic = false;
    std::string script;      // a file, or "-" for standard input
    std::string screenshot;  // PNG written when the script has run (or after the intro)
    BattleRequest battle;
    bool simulate = false;
    int maxRounds = 200;
    bool json = false;
    int computerSpeed = 8;
    std::optional<tv::Language> language;  // --lang en|de|fr, for this run
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace tarvoss
