// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game booted headless with a fixed seed, the generated assets and a documents folder of
// its own, driven as a player would: taps on named objects, touches, keys, game time.
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace testing_support {

class HeadlessGame {
public:
    struct Setup {
        std::uint64_t seed = 7;
        bool startUp = true;                // run the start-up (main menu and all)
        std::filesystem::path dataDir = {};  // empty: a fresh temporary folder
        // As --lang would: English unless a test asks, whatever the environment says.
        std::optional<tv::Language> language = tv::Language::English;
    };
    HeadlessGame() : HeadlessGame(Setup{}) {}
    explicit HeadlessGame(const Setup& setup);
    ~HeadlessGame();

    tv::Platform& pf() const { return *platform_; }
    tarvoss::Game& g() const { return *game_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void advance(double ms) { platform_->advance(ms); }
    // Runs driver commands to their end; false if one was refused (the message in error()).
    bool script(const std::string& commands);
    const std::string& output() const { return out_; }
    const std::string& error() const { return err_; }
    void tap(const std::string& name);  // fails the test when there is no such object
    bool hasConsoleLine(const std::string& line) const;
    std::vector<std::string> tappableNames();

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<tv::Platform> platform_;
    std::unique_ptr<tarvoss::Game> game_;
    std::string out_, err_;
};

}  // namespace testing_support
