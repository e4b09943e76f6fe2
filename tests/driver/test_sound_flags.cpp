// SPDX-License-Identifier: GPL-3.0-or-later
// --nosound and --nomusic silence one run only: the volumes the player saved stay as they are.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

using testing_support::readFile;
using testing_support::writeFile;

namespace {

TEST(SoundFlags, LeaveTheSavedValuesUntouched) {
    // In a window (SDL's dummy drivers), where the sound device is really opened, and headless.
    const char* runs[] = {"--nomusic", "--nosound", "--nosound --nomusic", "--headless --nomusic",
                          "--headless --nosound"};
    for (const char* flags : runs) {
        fs::path dir = testing_support::makeTempDir("flags");
        const std::string values[][2] = {{"fxVol.data", "0.4"}, {"musicVol.data", "1.3"}, {"MaxUnlocked.data", "3"}};
        for (const auto& v : values) writeFile(dir / v[0], v[1]);
        fs::file_time_type before[3];
        for (int i = 0; i < 3; ++i) before[i] = fs::last_write_time(dir / values[i][0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // so that a rewrite shows in the time
        writeFile(dir / "script", "wait 500\nquit\n");
        std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(TARVOSS_BINARY) + " " +
                              flags + " --data-dir " + dir.string() + " --script " + (dir / "script").string() +
                              " >/dev/null 2>" + (dir / "err").string();
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << flags << ": " << readFile(dir / "err");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(readFile(dir / values[i][0]), values[i][1]) << flags << " " << values[i][0];
            EXPECT_EQ(fs::last_write_time(dir / values[i][0]), before[i]) << flags << " rewrote " << values[i][0];
        }
        fs::remove_all(dir);
    }
}

}  // namespace
