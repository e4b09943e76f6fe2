// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the three value files hold, the game starts, with each value read as it stands or
// its default, and a read never changes what a file holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;
using testing_support::makeTempDir;

namespace {

using testing_support::readFile;
using testing_support::writeFile;

const char* const kFiles[] = {"MaxUnlocked.data", "fxVol.data", "musicVol.data"};

// The order of the fields matters, because valuesOf and the case table fill them by position.
struct Values {
    double maxUnlocked, fxVol, musicVol;
};

Values valuesOf(const HeadlessGame& game) {
    return {game.g().app.MaxUnlocked, game.g().app.fxVol, game.g().app.musicVol};
}

// Root reads and writes whatever the permissions say.
bool permissionsBind() { return geteuid() != 0; }

}  // namespace

TEST(ValueFileContents, EachFileGivesItsValueOrItsDefault) {
    struct Case {
        std::string content;
        Values want;  // mission count kept in 1..9, volumes in 0..1.5
    };
    // Each text goes into all three files, so a row shows it read as a mission count and as two
    // volumes: "12" becomes 9 and 1.5, "-5" becomes 1 and 0. Blanks around a number are accepted,
    // a second number is not. The explicit lengths keep the zero bytes, at which a plain literal
    // would end.
    const Case cases[] = {
        {"", {1, 1, 1}},
        {"-99", {1, 1, 1}},
        {"0", {1, 0, 0}},
        {"-0", {1, 0, 0}},
        {"1e-15", {1, 1e-15, 1e-15}},
        {" 7", {7, 1.5, 1.5}},
        {"4\n", {4, 1.5, 1.5}},
        {"9", {9, 1.5, 1.5}},
        {"12", {9, 1.5, 1.5}},
        {"-5", {1, 0, 0}},
        {"nan", {1, 1, 1}},
        {"inf", {1, 1, 1}},
        {"-inf", {1, 1, 1}},
        {"3 4", {1, 1, 1}},
        {std::string(10 << 20, '7'), {1, 1, 1}},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {1, 1, 1}},
        {std::string("5\0", 2), {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // A new folder for each row keeps one game's files from reaching the next.
        auto dir = makeTempDir("contents");
        for (const char* file : kFiles) writeFile(dir / file, c.content);
        {
            // The inner block destroys the game before the files are compared, so a write during
            // shutdown would be noticed too.
            HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
            Values got = valuesOf(game);
            // The text is cut to 16 characters because one row holds ten megabytes.
            const std::string shown = "content '" + c.content.substr(0, 16) + "'";
            EXPECT_DOUBLE_EQ(got.maxUnlocked, c.want.maxUnlocked) << shown;
            EXPECT_DOUBLE_EQ(got.fxVol, c.want.fxVol) << shown;
            EXPECT_DOUBLE_EQ(got.musicVol, c.want.musicVol) << shown;
            EXPECT_EQ(game.g().app.screen, "mainMenu") << shown;
        }
        // The bytes must be unchanged, so a limited value may not be written back: "12" stays "12"
        // although the game uses 9.
        for (const char* file : kFiles) EXPECT_EQ(readFile(dir / file), c.content) << file;
        std::filesystem::remove_all(dir);
    }
}

TEST(ValueFileContents, AFolderInPlaceOfEachFileGivesTheDefaultsAndStaysAFolder) {
    auto dir = makeTempDir("contents");
    for (const char* file : kFiles) std::filesystem::create_directory(dir / file);
    {
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        Values got = valuesOf(game);
        EXPECT_EQ(got.maxUnlocked, 1);
        EXPECT_EQ(got.fxVol, 1);
        EXPECT_EQ(got.musicVol, 1);
    }
    for (const char* file : kFiles) EXPECT_TRUE(std::filesystem::is_directory(dir / file)) << file;
    std::filesystem::remove_all(dir);
}

TEST(ValueFileContents, AnUnreadableFileGivesTheDefaultAndKeepsItsValue) {
    if (!permissionsBind()) GTEST_SKIP() << "run as root: every file can be read, so none is unreadable";
    auto dir = makeTempDir("contents");
    writeFile(dir / "musicVol.data", "0.4");
    // Mode 0 takes away reading even from the file's owner, so a volume of 1 instead of 0.4 shows
    // the default in use.
    ASSERT_EQ(chmod((dir / "musicVol.data").c_str(), 0), 0);
    {
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        EXPECT_EQ(game.g().app.musicVol, 1);
    }
    // Reading must be allowed again before the test can compare the content.
    chmod((dir / "musicVol.data").c_str(), 0600);
    EXPECT_EQ(readFile(dir / "musicVol.data"), "0.4");
    std::filesystem::remove_all(dir);
}

TEST(ValueFileContents, AReadOnlyFolderIsReadAndNeverWritten) {
    if (!permissionsBind()) GTEST_SKIP() << "run as root: every folder can be written";
    auto dir = makeTempDir("contents");
    writeFile(dir / "fxVol.data", "0.6");
    // Mode 0555 still allows files to be listed and opened, but none to be created or removed in
    // the folder.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    {
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        EXPECT_DOUBLE_EQ(game.g().app.fxVol, 0.6);
        int warnings = 0;
        // With a start position of 0, rfind matches only at the beginning of the line; each match
        // adds 1.
        for (const auto& line : game.pf().console.lines()) warnings += line.rfind("warning:", 0) == 0;
        // One warning is expected in all, although two of the three files are absent.
        EXPECT_EQ(warnings, 1);
    }
    // Without write permission on the folder, remove_all could not delete what is in it.
    chmod(dir.c_str(), 0700);
    EXPECT_FALSE(std::filesystem::exists(dir / "musicVol.data"));  // could not be created
    std::filesystem::remove_all(dir);
}
