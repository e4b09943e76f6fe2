// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "game/ValueFiles.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::writeFile;

// Checks how the game keeps its progress and volumes in small one-value text files: what a start
// makes of their contents, what a save does when the path or the disk is against it, and which
// leftovers are cleared away. Building a HeadlessGame is what loads the values, so a test prepares
// its folder first and then passes it as dataDir. The outcome is read back from the app fields,
// the files themselves and the console lines. saveValue and loadValue deal in text, and
// formatValue turns a number into that text. A test that makes its own folder removes it at the
// end.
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
    // Text that is not wholly a finite number gives the default 1: "0.5x" is not read as 0.5. A
    // number above the range is held at the top instead, so " 7" gives 1.5. The ten million sevens
    // give 1 and not 1.5, so over-long text counts as unreadable, not as a large number. The
    // binary case states its length of 3, since a plain literal would end at its first zero byte.
    const Case cases[] = {
        {"0", 0},       {"1.5", 1.5},   {"0.7", 0.7},     {"-99", 1},      {"", 1},
        {" 7", 1.5},    {"nan", 1},     {"inf", 1},       {"1e-15", 1e-15}, {"-0", 0},
        {"0.8\n", 0.8}, {"abc", 1},     {"0.5x", 1},      {std::string("\0\1\2", 3), 1},
        {std::string(10 << 20, '7'), 1},
    };
    for (const auto& c : cases) {
        auto dir = makeTempDir("values");
        writeFile(dir / "fxVol.data", c.content);
        // The file has to be in place before this line, because the value is read while the game
        // is being built.
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        // Only the first 20 characters are printed, or the 10 MiB case would flood a failure
        // message.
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
    // The parent of the data folder is a regular file, so creating the folder fails even for root,
    // which permission bits would not stop.
    HeadlessGame game(HeadlessGame::Setup{.dataDir = parent / "blocked" / "tarvoss"});
    EXPECT_EQ(game.g().app.MaxUnlocked, 1);
    int warnings = 0;
    for (const auto& line : game.pf().console.lines())
        if (line.rfind("warning:", 0) == 0) ++warnings;
    // Three value files are affected but one warning is expected. The count is taken before the
    // save below, which adds a line of its own.
    EXPECT_EQ(warnings, 1);
    tarvoss::saveValue(game.g(), "fxVol.data", "0.5");  // saves nothing, and says so
    EXPECT_EQ(game.g().app.fxVol, 1);
    EXPECT_TRUE(game.pf().console.lines().back().rfind("warning: fxVol.data could not be saved", 0) == 0);
    std::filesystem::remove_all(parent);
}

namespace {

// Counts the console lines that begin with the warning for this file; rfind with position 0
// matches at the start of the line only. The count covers the whole run, start-up included.
int warningsAbout(const HeadlessGame& game, const std::string& file) {
    int n = 0;
    for (const auto& line : game.pf().console.lines())
        if (line.rfind("warning: " + file, 0) == 0) ++n;
    return n;
}

// A process id that no process has: a child that has already ended.
pid_t endedProcess() {
    pid_t child = fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, so test
    // output is not printed twice.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays in the process table and its id still counts as
    // taken.
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

// A save that cannot reach the disk (here its temporary file leads to /dev/full, as a full disk
// would fail) keeps the old file whole and says so once on the console.
TEST(ValueFiles, AFailedSaveKeepsTheOldFileAndWarnsOnce) {
    struct Case {
        const char* what;
        void (*block)(const std::filesystem::path& dir);
        const char* reason;
    };
    const Case cases[] = {
        {"full disk",
         [](const std::filesystem::path& dir) {
             // The temporary file is named after the process id. The game runs inside the test
             // process, so getpid() gives the very name the next save will use.
             std::filesystem::create_symlink("/dev/full", dir / ("fxVol.data.tmp-" + std::to_string(getpid())));
         },
         "No space left on device"},
        {"a folder in its place", [](const std::filesystem::path& dir) {
             std::filesystem::remove(dir / "fxVol.data");
             std::filesystem::create_directory(dir / "fxVol.data");
         }, "something other than a file"},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        // This first save must succeed: it puts down the old "0.4" that the failed save has to
        // leave alone.
        tarvoss::saveValue(game.g(), "fxVol.data", "0.4");
        c.block(game.dataDir());
        // Stays empty when a folder has taken the file's place, and the content check further down
        // is then skipped.
        const std::string before = std::filesystem::is_regular_file(game.dataDir() / "fxVol.data")
                                       ? readFile(game.dataDir() / "fxVol.data") : "";
        tarvoss::saveValue(game.g(), "fxVol.data", "1.3");
        EXPECT_EQ(warningsAbout(game, "fxVol.data"), 1) << c.what;
        EXPECT_NE(game.pf().console.lines().back().find(c.reason), std::string::npos)
            << c.what << ": " << game.pf().console.lines().back();
        if (!before.empty()) {
            EXPECT_EQ(readFile(game.dataDir() / "fxVol.data"), "0.4") << c.what;
        }
    }
}

// A campaign mission is a whole number: a fraction in the file is rounded down, and the
// campaign goes on from there.
TEST(ValueFiles, MaxUnlockedIsLoadedAsAWholeNumber) {
    // Rounding down comes before the limits: "12.5" becomes 12 and is held at 9, while "0.5"
    // becomes 0 and ends as 1. 9 is one past the last of the eight missions, the state after all
    // are won.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1}, {"3.0000001", 3}, {"8.999", 8}, {"0.5", 1}, {"4", 4}, {"12.5", 9}};
    for (const auto& [text, expected] : cases) {
        auto dir = makeTempDir("values");
        writeFile(dir / "MaxUnlocked.data", text);
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        EXPECT_EQ(game.g().app.MaxUnlocked, expected) << text;
        // The console shows the value in use, not the file's text: "8.999" is reported as
        // "MaxUnlocked = 8".
        EXPECT_TRUE(game.hasConsoleLine("MaxUnlocked = " + tarvoss::formatValue(expected))) << text;
        std::filesystem::remove_all(dir);
    }
}

// What a save killed mid-write leaves is removed at start-up; nothing else is touched.
TEST(ValueFiles, StartUpRemovesOnlyTheGamesOwnStaleTemporaryFiles) {
    auto dir = makeTempDir("values");
    const std::string gone = std::to_string(endedProcess());
    const std::string running = std::to_string(getppid());  // the process that started the tests
    const char* const removed[] = {"fxVol.data.tmp-", "MaxUnlocked.data.tmp-", "musicVol.data.tmp-"};
    for (const char* name : removed) writeFile(dir / (name + gone), "0.");
    // Apart from the first, these names each miss one part of the pattern: the ending is not all
    // digits, is empty, or the name before ".tmp-" is not exactly that of a value file.
    const std::vector<std::string> kept = {
        "fxVol.data.tmp-" + running,  // a save of another game still running
        "fxVol.data.tmp-12ab",        "fxVol.data.tmp-",     "notes.data.tmp-" + gone,
        "fxVol.data.bak",             "xfxVol.data.tmp-" + gone,
    };
    for (const auto& name : kept) writeFile(dir / name, "keep");
    // The extra 1 in front makes a different number, 14321 for 4321, so this folder does not clash
    // with the regular file of the same prefix written above.
    std::filesystem::create_directory(dir / ("musicVol.data.tmp-1" + gone));  // a folder is never ours
    std::filesystem::create_symlink(dir / "fxVol.data.bak", dir / ("MaxUnlocked.data.tmp-2" + gone));

    HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
    for (const char* name : removed) EXPECT_FALSE(std::filesystem::exists(dir / (name + gone))) << name;
    for (const auto& name : kept) EXPECT_EQ(readFile(dir / name), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ("musicVol.data.tmp-1" + gone)));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ("MaxUnlocked.data.tmp-2" + gone)));
    std::filesystem::remove_all(dir);
}

// A FIFO, a socket or a device in place of a value file: start-up goes on at once with the
// default, and leaves the thing as it was, also when the value is saved later.
TEST(ValueFiles, NoRegularFileInPlaceGivesTheDefaultAtOnceAndStaysUntouched) {
    using MakeFn = void (*)(const std::filesystem::path&);
    // Opening a FIFO for reading normally waits for a writer, so a plain open at start-up would
    // hang here. The makers return void because ASSERT_EQ can only be used in such functions.
    const std::pair<const char*, MakeFn> cases[] = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"socket",
         [](const std::filesystem::path& p) {
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             // Closing the descriptor leaves the socket's name in the folder, which is what the
             // game then meets.
             close(fd);
         }},
        {"terminal device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/tty", p); }},
    };
    for (const auto& [what, make] : cases) {
        auto dir = makeTempDir("v");  // short: a socket's path has room for about a hundred characters
        const auto file = dir / "fxVol.data";
        make(file);
        // symlink_status does not follow links, so the device case is remembered as a link; a save
        // that replaced the link with a file would change the type.
        const auto type = std::filesystem::symlink_status(file).type();
        HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
        EXPECT_EQ(game.g().app.fxVol, 1) << what;
        tarvoss::saveValue(game.g(), "fxVol.data", "0.3");
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type) << what;
        // Start-up and the later save together give one warning, not one apiece.
        EXPECT_EQ(warningsAbout(game, "fxVol.data"), 1) << what;
        std::filesystem::remove_all(dir);
    }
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
    // The sum is really 0.30000000000000004; cut to fourteen digits it is 0.3 again.
    EXPECT_EQ(tarvoss::formatValue(0.1 + 0.2), "0.3");
    EXPECT_EQ(tarvoss::formatValue(-99), "-99");
    EXPECT_EQ(tarvoss::formatValue(1e-15), "1e-15");
}
