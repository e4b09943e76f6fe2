// SPDX-License-Identifier: GPL-3.0-or-later
// The game run on bad files: a script, an assets folder or an output that is not what it should
// be gives a clear message and the right exit status, never a silent success or a hang.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

using testing_support::readFile;

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

class BadFiles : public ::testing::Test {
protected:
    fs::path dir = testing_support::makeTempDir("badfiles");
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless on its own data folder; standard input comes from `input`.
    Outcome run(const std::string& args, const std::string& input = "/dev/null") {
        const std::string command = "timeout 60 " + std::string(TARVOSS_BINARY) + " --headless --data-dir " +
                                    (dir / "data").string() + " " + args + " <" + input + " >/dev/null 2>" +
                                    (dir / "err").string();
        const int raw = std::system(command.c_str());
        Outcome o;
        if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
        o.err = readFile(dir / "err");
        return o;
    }
    fs::path script(const std::string& commands) {
        std::ofstream(dir / "script") << commands;
        return dir / "script";
    }
};

// A screenshot or a dump that cannot be written is an error naming the file and the reason.
TEST_F(BadFiles, AFailedWriteOfAScreenshotOrADumpIsAnError) {
    const std::string full = "'/dev/full': No space left on device";
    const fs::path nowhere = dir / "no" / "such" / "x.png";
    std::ofstream(dir / "dump") << "dump /dev/full\n";
    const std::pair<std::string, std::string> cases[] = {
        {"--screenshot /dev/full", "could not write the screenshot " + full},
        {"--script " + script("wait 100\nscreenshot /dev/full\n").string(), "line 2: screenshot /dev/full: could not write " + full},
        {"--script " + (dir / "dump").string(), "line 1: dump /dev/full: could not write " + full},
        {"--screenshot " + nowhere.string(), "'" + nowhere.string() + "': No such file or directory"},
    };
    for (const auto& [args, mentions] : cases) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << args << ": " << o.err;
        EXPECT_NE(o.err.find(mentions), std::string::npos) << args << ": " << o.err;
    }
    Outcome good = run("--script " + script("dump " + (dir / "state.json").string() + "\n").string());
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(readFile(dir / "state.json").substr(0, 1), "{");
}

// A script that is no file of commands runs nothing: exit status 2 and a message.
TEST_F(BadFiles, AScriptThatCannotBeReadIsRefused) {
    std::ofstream(dir / "locked") << "wait 10\n";
    fs::permissions(dir / "locked", fs::perms::none);
    struct Case {
        std::string path;
        std::string mentions;
    };
    std::vector<Case> cases = {
        {dir.string(), "is a folder"},
        {"/dev/zero", "is a device"},
        {(dir / "missing").string(), "does not exist"},
    };
    if (geteuid() != 0) cases.push_back({(dir / "locked").string(), "cannot read"});  // root reads it anyway
    for (const Case& c : cases) {
        Outcome o = run("--script " + c.path);
        EXPECT_EQ(o.status, 2) << c.path << ": " << o.err;
        EXPECT_NE(o.err.find("'" + c.path + "'"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
    // A pipe is a stream of commands like standard input, and is taken.
    Outcome piped = run("--script /dev/stdin", script("wait 10\nquit\n").string());
    EXPECT_EQ(piped.status, 0) << piped.err;
}

// An assets folder that holds none of the game's pictures and sounds is refused with one
// message naming it and what it lacks; a folder lacking a few is taken with a warning.
TEST_F(BadFiles, AnAssetsFolderWithoutTheGamesPicturesIsRefused) {
    fs::create_directory(dir / "empty");
    std::ofstream(dir / "a-file") << "not a folder";
    const fs::path assets = fs::path(TARVOSS_BINARY).parent_path() / "assets";
    fs::create_directory(dir / "partial");
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.is_regular_file() && entry.path().filename() != "Arrow.png")  // not the language folders
            fs::copy(entry.path(), dir / "partial");
    struct Case {
        fs::path folder;
        int status;
        std::string mentions;
    };
    const Case cases[] = {
        {dir / "missing", 2, "does not exist"},
        {dir / "a-file", 2, "is a file"},
        {dir / "empty", 2, "lacks 167 of the 167 pictures and 9 of the 9 sounds"},
        {dir / "partial", 0, "warning: the assets folder '" + (dir / "partial").string() + "' lacks 1 of the 167"},
    };
    for (const Case& c : cases) {
        Outcome o = run("--assets " + c.folder.string() + " --script " + script("wait 10\n").string());
        EXPECT_EQ(o.status, c.status) << c.folder << ": " << o.err;
        EXPECT_NE(o.err.find("'" + c.folder.string() + "'"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one message: " << o.err;
    }
}

// The program copied away from its pictures and sounds, with no --assets, refuses to start
// rather than play a different battle (the pictures size the units' bodies) and exit 0.
TEST_F(BadFiles, TheProgramWithoutItsAssetsNearbyIsRefused) {
    fs::create_directory(dir / "alone");
    const fs::path lone = dir / "alone" / "tarvoss";
    fs::copy_file(TARVOSS_BINARY, lone);
    const std::string command = "timeout 60 " + lone.string() + " --headless --data-dir " + (dir / "data").string() +
                                " --skirmish 1 --players CCCC --simulate >/dev/null 2>" + (dir / "err").string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = readFile(dir / "err");
    EXPECT_NE(err.find("pictures and sounds were not found"), std::string::npos) << err;
    EXPECT_NE(err.find("--assets DIR"), std::string::npos) << err;
}

}  // namespace

// A key the game does not know is refused like an option without effect; other bad lines
// are script mistakes.
TEST_F(BadFiles, AnUnknownKeyIsRefusedWithStatusTwo) {
    const std::pair<std::string, int> cases[] = {{"key bogus\n", 2}, {"key back\nwait -1\n", 1}, {"key back\n", 0}};
    for (const auto& [commands, status] : cases) {
        const Outcome o = run("--script " + script("wait 100\n" + commands).string());
        EXPECT_EQ(o.status, status) << commands << o.err;
    }
    EXPECT_NE(run("--script " + script("key bogus\n").string()).err.find("no key named 'bogus'"), std::string::npos);
}
