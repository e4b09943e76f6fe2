#include <gtest/gtest.h>

#include <fstream>

#include "app/ValueFiles.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;
using testing_support::makeTempDir;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

TEST(ValueFiles, FirstRunCreatesTheThreeFilesHoldingNothingSaved) {
    HeadlessGame game;
    for (const char* file : {"MaxUnlocked.data", "fxVol.data", "musicVol.data"})
        EXPECT_EQ(readFile(game.dataDir() / file), "-99") << file;
    EXPECT_EQ(game.g().app.MaxUnlocked, 1);
    EXPECT_EQ(game.g().app.fxVol, 1);
    EXPECT_EQ(game.g().app.musicVol, 1);
    EXPECT_TRUE(game.hasConsoleLine("MaxUnlocked = 1"));
    EXPECT_TRUE(game.hasConsoleLine("fxVol = 1"));
    EXPECT_TRUE(game.hasConsoleLine("musicVol = 1"));
}

TEST(ValueFiles, ContentsGiveTheValueOrTheDefault) {
    struct Case {
        std::string content;
        double volume;
    };
    const Case cases[] = {
        {"0", 0},       {"1.5", 1.5},   {"0.7", 0.7},     {"-99", 1},      {"", 1},
        {" 7", 1.5},    {"nan", 1},     {"inf", 1},       {"1e-15", 1e-15}, {"-0", 0},
        {"0.8\n", 0.8}, {"abc", 1},     {"0.5x", 1},      {std::string("\0\1\2", 3), 1},
        {std::string(10 << 20, '7'), 1},
    };
    for (const auto& c : cases) {
        auto dir = makeTempDir("values");
        writeFile(dir / "fxVol.data", c.content);
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        EXPECT_DOUBLE_EQ(game.g().app.fxVol, c.volume) << "content '" << c.content.substr(0, 20) << "'";
        // A read never throws away what the file held.
        EXPECT_EQ(readFile(dir / "fxVol.data"), c.content);
        std::filesystem::remove_all(dir);
    }
}

TEST(ValueFiles, ADirectoryInPlaceOfTheFileGivesTheDefault) {
    auto dir = makeTempDir("values");
    std::filesystem::create_directory(dir / "musicVol.data");
    HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
    EXPECT_EQ(game.g().app.musicVol, 1);
    std::filesystem::remove_all(dir);
}

TEST(ValueFiles, AnUnwritableFolderRunsWithDefaultsAndOneWarning) {
    auto parent = makeTempDir("values");
    writeFile(parent / "blocked", "a file where the folder should be");
    HeadlessGame game(HeadlessGame::Setup{.dataDir = parent / "blocked" / "tarvoss"});
    EXPECT_EQ(game.g().app.MaxUnlocked, 1);
    int warnings = 0;
    for (const auto& line : game.pf().console.lines())
        if (line.rfind("warning:", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, 1);
    tarvoss::saveValue(game.g(), "fxVol.data", "0.5");  // does nothing, says nothing
    EXPECT_EQ(game.g().app.fxVol, 1);
    std::filesystem::remove_all(parent);
}

TEST(ValueFiles, SavedTextReadsBackAndReplacesTheOld) {
    HeadlessGame game;
    tarvoss::saveValue(game.g(), "fxVol.data", tarvoss::formatValue(0.8));
    EXPECT_EQ(readFile(game.dataDir() / "fxVol.data"), "0.8");
    tarvoss::saveValue(game.g(), "fxVol.data", tarvoss::formatValue(1.5));
    EXPECT_EQ(tarvoss::loadValue(game.g(), "fxVol.data"), "1.5");
}

TEST(ValueFiles, ShortestFormUpToFourteenDigits) {
    EXPECT_EQ(tarvoss::formatValue(0.8), "0.8");
    EXPECT_EQ(tarvoss::formatValue(9), "9");
    EXPECT_EQ(tarvoss::formatValue(0.1 + 0.2), "0.3");
    EXPECT_EQ(tarvoss::formatValue(-99), "-99");
    EXPECT_EQ(tarvoss::formatValue(1e-15), "1e-15");
}
