// SPDX-License-Identifier: GPL-3.0-or-later
// What the game says for --help, --version and a bad option: on which stream, with which status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/CommandLine.h"
#include "support/HeadlessGame.h"

using testing_support::readFile;

namespace {

// Runs the game's binary once per table row through the shell, with standard output and standard
// error sent to separate files, and compares both files in full with the row. The expected usage
// comes from usageText(), so rewording the help needs no edit here, while the opening line for a
// bad option is fixed text.
TEST(HelpAndVersion, PrintOnTheRightStreamAndExitWithTheRightStatus) {
    const std::string usage = tarvoss::usageText();
    const std::string badOptionOpening = "tarvoss: unknown option '--bogus'\n\n";
    struct Case {
        std::string args;
        int status;
        std::string out, err;
    };
    // The last row puts a bad option after --help and still expects status 2, so parsing has to go
    // on past --help before the help is printed.
    const Case cases[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"--headless --help", 0, usage, ""},  // help wins over a run
        {"--version", 0, "tarvoss " TARVOSS_VERSION "\n", ""},
        {"--bogus", 2, "", badOptionOpening + usage},
        {"--help --bogus", 2, "", badOptionOpening + usage},
    };
    auto dir = testing_support::makeTempDir("help");
    for (const auto& c : cases) {
        std::string command = std::string(TARVOSS_BINARY) + " " + c.args + " >" + (dir / "out").string() + " 2>" +
                              (dir / "err").string();
        // system() returns a packed wait status, not the exit code, and WEXITSTATUS means
        // something only once WIFEXITED holds.
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
        EXPECT_EQ(readFile(dir / "out"), c.out) << c.args;
        EXPECT_EQ(readFile(dir / "err"), c.err) << c.args;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
