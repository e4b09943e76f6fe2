// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at any moment leaves the old value or the new one, never a broken file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/Documents.h"
#include "support/HeadlessGame.h"

using testing_support::readFile;

TEST(InterruptedSave, TheFileHoldsTheOldOrTheNewValueWhateverMomentTheKillComes) {
    auto dir = testing_support::makeTempDir("kill");
    tv::Documents docs(dir);
    ASSERT_TRUE(docs.prepare());
    const std::string values[2] = {"0.3", "1.2000000000001"};
    ASSERT_TRUE(docs.write("fxVol.data", values[0]));
    std::mt19937 rng(12345);
    const int rounds = std::getenv("TARVOSS_LONG_TESTS") ? 1000 : 40;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) docs.write("fxVol.data", values[i % 2]);
        }
        usleep(std::uniform_int_distribution<int>(50, 3000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string held = readFile(dir / "fxVol.data");
        EXPECT_TRUE(held == values[0] || held == values[1]) << "round " << round << ": '" << held << "'";
    }
    // What a killed save leaves beside the file is no value file, and the game starts with the saved value.
    testing_support::HeadlessGame game(testing_support::HeadlessGame::Setup{.dataDir = dir});
    double v = game.g().app.fxVol;
    EXPECT_TRUE(v == 0.3 || v == 1.2000000000001) << v;
    std::filesystem::remove_all(dir);
}
