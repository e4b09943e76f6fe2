// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "driver/BattleStart.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

// Feeds short scripts to a game inside the test process, and at the end to the real binary, then
// checks the printed dumps and hashes, the game clock and the error text. output() holds what the
// latest script printed, so a second script starts with a clean slate. A refused script makes
// script() return false, and error() then begins with the number of the bad line. The refusal
// tests put a valid wait first, so the expected number is 2 and a counter stuck at the first line
// would show.
TEST(ScriptDriver, DumpAfterTheIntroShowsTheMenu) {
    HeadlessGame game;
    ASSERT_TRUE(game.script("wait 3000\ndump -\n")) << game.error();
    const std::string& json = game.output();
    for (const char* name : {"campaignButton", "skirmishButton", "optionsButton", "helpButton"})
        EXPECT_NE(json.find(std::string("\"name\":\"") + name + "\""), std::string::npos) << name;
    EXPECT_NE(json.find("\"screen\":\"mainMenu\""), std::string::npos);
    EXPECT_NE(json.find("\"MaxUnlocked = 1\""), std::string::npos);
    EXPECT_NE(json.find("\"fxVol = 1\""), std::string::npos);
    EXPECT_NE(json.find("gunshots_x3_rifle_exterior.mp3"), std::string::npos);
    // Sounds and console lines are reported once.
    ASSERT_TRUE(game.script("dump -\n"));
    EXPECT_EQ(game.output().find("gunshots_x3_rifle_exterior.mp3"), std::string::npos);
}

TEST(ScriptDriver, BadCommandsNameTheirLine) {
    // Each script fails differently: an unknown command, a missing value, a button that is not on
    // screen, an unknown touch phase, a unit that does not exist and a negative wait.
    const char* scripts[] = {"wait 10\nfly 3\n", "wait 10\nwait\n", "wait 10\ntap nothingHere\n",
                             "wait 10\ntouch pressed 1 2\n", "wait 10\ndragunit 99 1 1\n", "wait 10\nwait -5\n"};
    for (const char* s : scripts) {
        HeadlessGame game;
        EXPECT_FALSE(game.script(s)) << s;
        EXPECT_EQ(game.error().rfind("line 2: ", 0), 0u) << game.error();
    }
}

// Numbers beyond any battlefield or beyond a day of game time, and keys the game does not
// know, are mistakes in the script: the line is refused with its number, and nothing runs on.
TEST(ScriptDriver, NumbersBeyondTheLimitsAndUnknownKeysAreRefused) {
    // Coordinates may reach 100000 in either direction, and a wait may last 86400000 ms, which is
    // 24 x 60 x 60 x 1000; 86400001 is one too many. Key names are case-sensitive: BACK is
    // refused, while back is accepted below.
    const char* refused[] = {
        "dragunit 1 3e38 3e38", "dragunit 1 0 100001", "tapat 100000.5 10", "touch began -200000 5",
        "drag 0 0 1e9 0",       "wait 1e10",           "wait 86400001",     "tapat nan 5",
        "tapat inf 5",          "key bogus",           "key BACK",
    };
    for (const char* line : refused) {
        HeadlessGame game;
        ASSERT_TRUE(game.script("wait 10\n")) << game.error();
        game.g().battle.colour("Red").player = "Human";
        game.g().battle.colour("Blue").player = "Computer";
        std::string error;
        tarvoss::BattleRequest battle;
        battle.skirmish = 1;
        ASSERT_TRUE(tarvoss::startBattle(game.g(), battle, &error)) << error;
        const double before = game.pf().clock.nowMs();
        EXPECT_FALSE(game.script(std::string("wait 10\n") + line + "\nwait 5000\n")) << line;
        EXPECT_EQ(game.error().rfind("line 2: ", 0), 0u) << line << ": " << game.error();
        // The first wait moves the clock a little, but running the 5000 ms wait after the bad line
        // would take it well past 1000.
        EXPECT_LT(game.pf().clock.nowMs() - before, 1000) << line << ": the script went on";
        // 3e38 is close to the largest float, so arithmetic on it can overflow to infinity; no
        // unit may have picked up such a position.
        for (const auto& u : game.g().battle.tankObjects)
            EXPECT_TRUE(std::isfinite(u->x()) && std::isfinite(u->y())) << line;
    }
    HeadlessGame game;
    // The limits themselves are allowed, with either sign.
    EXPECT_TRUE(game.script("tapat 100000 -100000\ntouch cancelled -100000 0\nkey back\nwait 1000\nquit\n"))
        << game.error();
}

TEST(ScriptDriver, ALineLongerThanAnyCommandIsRefused) {
    HeadlessGame game;
    // The line is 1048576 zero bytes, built with an explicit length because a plain C string would
    // end at the first one.
    EXPECT_FALSE(game.script("wait 10\n" + std::string(1 << 20, '\0') + "\nwait 10\n"));
    EXPECT_EQ(game.error().rfind("line 2: ", 0), 0u) << game.error().substr(0, 80);
}

TEST(ScriptDriver, WaitsAddUpInGameTime) {
    HeadlessGame game;
    double start = game.pf().clock.nowMs();
    ASSERT_TRUE(game.script("wait 10\nwait 10\nwait 10\n# a comment\n\nwait 70 # trailing\n"));
    // The waits sum to 100 ms, with one frame of leeway. Rounding each wait up to whole frames
    // would fail: three times 16.7 plus 83.3 is about 133.
    EXPECT_NEAR(game.pf().clock.nowMs() - start, 100, 1000.0 / 60);
}

TEST(ScriptDriver, SameSeedSameScriptSameHash) {
    // Each call builds a new game from the same seed, so nothing carries over between the two
    // runs.
    auto run = [] {
        HeadlessGame game(HeadlessGame::Setup{.seed = 99});
        EXPECT_TRUE(game.script("wait 2600\ntap helpButton\nwait 1000\nhash\n"));
        return game.output();
    };
    std::string first = run();
    // Sixteen characters of hash and the line break; the binary's test below reads with getline,
    // which drops the break, and so expects 16.
    EXPECT_EQ(first.size(), 17u);
    EXPECT_EQ(first, run());
}

TEST(ScriptDriver, HeadlessBinaryAnswersOnStandardOutput) {
    auto dir = testing_support::makeTempDir("bin");
    // The script arrives on standard input, which is what the dash after --script selects.
    // Standard error goes to the same file, so a message printed before the hash would become the
    // first line and fail the length check.
    std::string cmd = std::string(TARVOSS_BINARY) + " --headless --data-dir " + dir.string() +
                      " --script - > " + (dir / "out.txt").string() + " 2>&1 <<'EOF'\nwait 3000\nhash\nquit\nEOF\n";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.size(), 16u) << line;
    EXPECT_TRUE(std::filesystem::exists(dir / "fxVol.data"));
    std::string bad = std::string(TARVOSS_BINARY) + " --headless --skirmish 13 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::filesystem::remove_all(dir);
}
