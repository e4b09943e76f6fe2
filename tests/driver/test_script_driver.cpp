#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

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
    const char* scripts[] = {"wait 10\nfly 3\n", "wait 10\nwait\n", "wait 10\ntap nothingHere\n",
                             "wait 10\ntouch pressed 1 2\n", "wait 10\ndragunit 99 1 1\n", "wait 10\nwait -5\n"};
    for (const char* s : scripts) {
        HeadlessGame game;
        EXPECT_FALSE(game.script(s)) << s;
        EXPECT_EQ(game.error().rfind("line 2: ", 0), 0u) << game.error();
    }
}

TEST(ScriptDriver, WaitsAddUpInGameTime) {
    HeadlessGame game;
    double start = game.pf().clock.nowMs();
    ASSERT_TRUE(game.script("wait 10\nwait 10\nwait 10\n# a comment\n\nwait 70 # trailing\n"));
    EXPECT_NEAR(game.pf().clock.nowMs() - start, 100, 1000.0 / 60);
}

TEST(ScriptDriver, SameSeedSameScriptSameHash) {
    auto run = [] {
        HeadlessGame game(HeadlessGame::Setup{.seed = 99});
        EXPECT_TRUE(game.script("wait 2600\ntap helpButton\nwait 1000\nhash\n"));
        return game.output();
    };
    std::string first = run();
    EXPECT_EQ(first.size(), 17u);
    EXPECT_EQ(first, run());
}

TEST(ScriptDriver, HeadlessBinaryAnswersOnStandardOutput) {
    auto dir = testing_support::makeTempDir("bin");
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
