// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's driver commands and settings, through the game's own binary as a player's
// script would drive it: quitting, the new keys, watched computer turns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

struct ScriptRun {
    int status = -1;
    std::string out, err;
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ScriptRun runScript(const std::filesystem::path& dir, const std::string& args, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(TARVOSS_BINARY) +
                      " --headless --seed 5 --data-dir " + dir.string() + " " + args + " --script " +
                      (dir / "script.txt").string() + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    ScriptRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readAll(dir / "out");
    r.err = readAll(dir / "err");
    return r;
}

// The lines a script printed (its dumps and hashes), in order.
std::vector<std::string> printedLines(const ScriptRun& r) {
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DesktopDriver, EscapeOnTheMainMenuAsksAndYesEndsTheRunAtOnceKeepingWhatWasSaved) {
    auto dir = testing_support::makeTempDir("quit");
    ScriptRun r = runScript(dir, "",
                      "wait 3000\ntap optionsButton\nwait 600\ntap fxMinus\ntap backButton\nwait 600\n"
                      "key back\ndump -\nkey back\ndump -\nkey back\nkey enter\nhash\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = printedLines(r);
    ASSERT_EQ(lines.size(), 2u) << "the run went on after Yes: " << r.out;  // the two dumps, no hash
    EXPECT_NE(lines[0].find("\"quitPrompt\":true"), std::string::npos);
    EXPECT_NE(lines[1].find("\"quitPrompt\":false"), std::string::npos);
    EXPECT_EQ(readAll(dir / "fxVol.data"), "0.9");
}

TEST(DesktopDriver, CtrlQQuitsOutsideABattleAndAsksFirstInOne) {
    auto menuDir = testing_support::makeTempDir("quitmenu");
    ScriptRun menu = runScript(menuDir, "", "wait 3000\ntap skirmishButton\nwait 600\nkey quit\nhash\n");
    EXPECT_EQ(menu.status, 0) << menu.err;
    EXPECT_EQ(menu.out, "");

    auto battleDir = testing_support::makeTempDir("quitbattle");
    ScriptRun battle = runScript(battleDir, "--skirmish 1 --players HHNN",
                           "wait 500\nkey quit\ntap quitNo\nwait 100\ndump -\nkey quit\ntap quitYes\nwait 100\nhash\n");
    EXPECT_EQ(battle.status, 0) << battle.err;
    EXPECT_NE(battle.out.find("\"screen\":\"battle\""), std::string::npos);  // No: the battle goes on
    EXPECT_NE(battle.out.find("\"quitPrompt\":false"), std::string::npos);
    EXPECT_EQ(battle.out.find('\n'), battle.out.size() - 1);  // and Yes ended it before the hash
}

// A computer's turn that ends under the question opens the hand-over cover, or the next
// computer's: the question stays on top and answers Escape, instead of being buried with the
// cover taking its keys.
TEST(DesktopDriver, TheQuitQuestionStaysOnTopOfACoverOpenedAfterIt) {
    for (const char* players : {"HCNN", "HCCN"}) {
        auto dir = testing_support::makeTempDir("quitcover");
        ScriptRun r = runScript(dir, std::string("--skirmish 1 --players ") + players,
                                "wait 1000\ntap turnSymbol\nwait 1500\nkey quit\nwait 20000\ndump -\nkey back\n"
                                "dump -\nkey quit\ntap quitYes\nwait 100\nhash\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = printedLines(r);
        ASSERT_EQ(lines.size(), 2u) << players << ": Yes, tapped on the cover, did not end the run: " << r.out;
        EXPECT_NE(lines[0].find("\"quitPrompt\":true"), std::string::npos) << players;
        EXPECT_EQ(lines[0].find("\"WhoseTurn\":\"Blue\""), std::string::npos) << players << ": still the first computer's turn";
        EXPECT_NE(lines[1].find("\"quitPrompt\":false"), std::string::npos) << players;
    }
}

TEST(DesktopDriver, UnknownKeysAndBadWheelOrHoverAreRefusedWithTheirLine) {
    for (const char* bad : {"key fly", "wheel 1 2 0", "wheel 1 2", "hover 1 2 -5", "hover x 2 10"}) {
        HeadlessGame game;
        EXPECT_FALSE(game.script(std::string("wait 10\n") + bad + "\n")) << bad;
        EXPECT_EQ(game.error().rfind("line 2: ", 0), 0u) << game.error();
    }
}

// Watching the computer changes what is drawn, never the battle: the same script reaches
// the same hash after every turn, covered or shown.
TEST(DesktopDriver, AWatchedBattleReachesTheSameHashesAsACoveredOne) {
    const std::string script =
        "wait 500\ntap turnSymbol\nwait 2500\ndump -\nwait 30000\nhash\ntap turnSymbolButton\nwait 400\n"
        "dragunit 2 120 40\nwait 3000\ntap turnSymbol\nwait 30000\nhash\n";
    std::string hashes[2];
    for (int shown = 0; shown < 2; ++shown) {
        auto dir = testing_support::makeTempDir("watch");
        std::ofstream(dir / "computerTurns.data") << shown;
        ScriptRun r = runScript(dir, "--skirmish 2 --players HCNN", script);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string dump;
        std::getline(lines, dump);
        EXPECT_NE(dump.find(shown ? "\"watch\":{\"active\":true,\"onlooker\":\"Red\""
                                  : "\"watch\":{\"active\":false"),
                  std::string::npos)
            << shown;
        for (std::string line; std::getline(lines, line);) hashes[shown] += line + "\n";
    }
    EXPECT_EQ(hashes[0].size(), 34u);  // two hashes
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
