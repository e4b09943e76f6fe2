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
    std::string players = "HCNN";  // one letter per colour, Red Blue Yellow Green: H, C, V, N (or O online)
    bool playersGiven = false;     // --players was on the command line
    std::string teams = "----";    // '-', 'A' or 'B' per colour
    int fog = 1;
    int difficulty = 1;
};

// Online play: where the server is, who the player is, and what to do in the lobby.
struct OnlineRequest {
    std::string server;       // nats://HOST:PORT
    std::string user;
    std::string password;     // --password, or the TARVOSS_NATS_PASSWORD environment variable
    std::string credsFile;
    bool hostServer = false;  // run a private nats-server
    std::string listen;       // ADDR or ADDR:PORT for the private server (default loopback)
    std::string name;         // the player name, kept between runs
    std::string create;       // a game to host, with --skirmish and --players
    std::string join;         // a game to join, with --seat
    std::string seat;         // Red, Blue, Yellow or Green
    std::string watch;        // a game to watch, read-only
    std::string as;           // the colour a spectator sees as; empty: the fog off
    std::string leave;        // a game to leave (its host closes it)
    int turnLimitSeconds = 0; // --turn-limit with --create: 0 (none), 1, 2 or 5 minutes, or Ns
    bool listGames = false;
    bool autoplay = false;    // the Standard computer plays this screen's seats through their controls

    bool wanted() const { return !server.empty() || hostServer; }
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
    std::string frameTimes;  // a file for the window's frame times
    BattleRequest battle;
    OnlineRequest online;
    bool simulate = false;
    int maxRounds = 200;
    bool json = false;
    int computerSpeed = 8;
    bool continueBattle = false;  // resume the unfinished battle
    std::string replay;           // a record to play
    bool verify = false;          // with --replay: check every hash, headless, and exit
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
