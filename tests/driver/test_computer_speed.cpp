// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/HeadlessGame.h"

namespace {

// Runs the game in a window on SDL's dummy video driver (the real frame loop, with its
// fast-forward behind the computer's cover) or headless, and returns what the script printed.
std::string runBattle(const std::string& mode, const std::filesystem::path& dir) {
    std::filesystem::path script = dir / "script.txt", out = dir / "out.txt";
    std::ofstream(script) << "wait 4000\nhash\nquit\n";
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(TARVOSS_BINARY) + " " + mode +
                      " --nosound --seed 11 --data-dir " + dir.string() +
                      " --skirmish 11 --players CCNN --script " + script.string() + " > " + out.string() +
                      " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

TEST(ComputerSpeed, AFastComputerTurnEndsInTheSameStateAsARealTimeOne) {
    auto dir = testing_support::makeTempDir("speed");
    std::string realTime = runBattle("--computer-speed 1", dir);
    std::string fast = runBattle("--computer-speed 8", dir);
    std::string headless = runBattle("--headless", dir);
    EXPECT_EQ(realTime.size(), 16u) << realTime;
    EXPECT_EQ(realTime, fast);
    EXPECT_EQ(realTime, headless);
    std::filesystem::remove_all(dir);
}
