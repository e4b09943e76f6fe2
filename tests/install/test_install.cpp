// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game: `cmake --install` into a fresh prefix, then the game run from there,
// its desktop files checked by the desktop's own validators, and the manual page against
// the usage text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/CommandLine.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

// The desktop entry, the metainfo and the icons all carry this id in their file names, and the
// tests build their paths from it.
const std::string kAppId = "io.github.tarvoss.Tarvoss";

struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs a shell command with its output caught in files beside `scratch`.
Ran run(const std::string& command, const fs::path& scratch) {
    // The redirections bind to the last command of the line, so after "cd / &&" they catch the
    // game's output and are opened from the new folder; scratch must therefore be an absolute
    // path. Each call overwrites both files, which is why their text is returned in strings.
    fs::path out = scratch / "out.txt", err = scratch / "err.txt";
    int raw = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
    // A shell that did not exit normally gives -1, so comparing with 0 covers that case too.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Width and height from a PNG's header; {0, 0} when the file is no PNG.
std::array<unsigned, 2> pngSize(const fs::path& file) {
    std::string head = readFile(file).substr(0, 24);
    // The length is tested first, because the comparisons and be32 read at fixed positions up to
    // byte 23.
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0 || head.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](int at) {
        unsigned v = 0;
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed. A
        // height of 480 is stored as 00 00 01 E0, which gives 1 * 256 + 224; a negative E0 would
        // set all the higher bits.
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class InstalledGame : public ::testing::Test {
protected:
    // The install runs once for all tests of the class. Its result is only stored here and
    // asserted in SetUp, so each test fails with the installer's output instead of running on an
    // incomplete prefix.
    static void SetUpTestSuite() {
        prefix_ = testing_support::makeTempDir("prefix");
        scratch_ = testing_support::makeTempDir("scratch");
        installed_ = run("cmake --install " + std::string(TARVOSS_BUILD_DIR) + " --prefix " + prefix_.string(), scratch_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(prefix_);
        fs::remove_all(scratch_);
    }
    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err; }

    static fs::path share() { return prefix_ / "share"; }
    static std::string game() { return (prefix_ / "bin" / "tarvoss").string(); }

    // These are static because a new fixture object is made for each test, while the folders and
    // the install result must outlast them all.
    static inline fs::path prefix_, scratch_;
    static inline Ran installed_;
};

TEST_F(InstalledGame, LaysOutTheGameItsDataAndTheDesktopFiles) {
    EXPECT_TRUE(fs::exists(prefix_ / "bin" / "tarvoss"));
    EXPECT_TRUE(fs::exists(share() / "applications" / (kAppId + ".desktop")));
    EXPECT_TRUE(fs::exists(share() / "metainfo" / (kAppId + ".metainfo.xml")));
    EXPECT_TRUE(fs::exists(share() / "man" / "man6" / "tarvoss.6"));
    for (unsigned size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        auto got = pngSize(share() / "icons" / "hicolor" / folder / "apps" / (kAppId + ".png"));
        EXPECT_EQ(got[0], size) << folder;
        EXPECT_EQ(got[1], size) << folder;
    }
    for (const char* shot : {"main-menu.png", "battle.png"})
        EXPECT_EQ(pngSize(share() / "tarvoss" / "screenshots" / shot), (std::array<unsigned, 2>{854, 480})) << shot;
    // Every asset the manifest names is there.
    std::ifstream manifest(share() / "tarvoss" / "manifest.txt");
    ASSERT_TRUE(manifest);
    int listed = 0;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The name ends at the first space; on a line without one, find gives npos and the whole
        // line is the name.
        std::string name = line.substr(0, line.find(' '));
        EXPECT_TRUE(fs::exists(share() / "tarvoss" / name)) << name;
        ++listed;
    }
    // Without a minimum count, a manifest with no entries would pass the loop unnoticed.
    EXPECT_GT(listed, 176);
}

TEST_F(InstalledGame, StartsFromItsPrefixAndFindsItsPictures) {
    fs::path data = testing_support::makeTempDir("data");
    fs::path shot = prefix_ / "m.png";
    // Run from elsewhere, so that nothing is found by the working folder.
    Ran r = run("cd / && " + game() + " --headless --console --data-dir " + data.string() + " --screenshot " +
                    shot.string(),
                scratch_);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(shot), (std::array<unsigned, 2>{854, 480}));
    EXPECT_EQ(r.err.find("missing picture"), std::string::npos) << r.err;
    // A value file in the folder shows that the game followed --data-dir.
    EXPECT_TRUE(fs::exists(data / "fxVol.data"));
    fs::remove_all(data);
}

TEST_F(InstalledGame, PlaysASimulatedBattle) {
    fs::path data = testing_support::makeTempDir("data");
    Ran r = run(game() + " --headless --data-dir " + data.string() +
                    " --simulate --skirmish 11 --players CCNN --max-rounds 3",
                scratch_);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The exit status alone would not show that the battle was reported, so the output is searched
    // as well.
    EXPECT_NE(r.out.find("rounds:"), std::string::npos) << r.out;
    fs::remove_all(data);
}

TEST_F(InstalledGame, DesktopEntryAndMetainfoPassTheirValidators) {
    // A missing validator fails this test and names the package to install, unlike lintian below,
    // whose absence only skips its test.
    ASSERT_TRUE(onPath("desktop-file-validate")) << "install desktop-file-utils";
    ASSERT_TRUE(onPath("appstreamcli")) << "install appstream";
    fs::path desktop = share() / "applications" / (kAppId + ".desktop");
    fs::path metainfo = share() / "metainfo" / (kAppId + ".metainfo.xml");
    Ran d = run("desktop-file-validate " + desktop.string(), scratch_);
    EXPECT_EQ(d.status, 0) << d.out << d.err;
    EXPECT_EQ(d.out + d.err, "");  // no warnings either
    Ran m = run("appstreamcli validate --no-net " + metainfo.string(), scratch_);
    EXPECT_EQ(m.status, 0) << m.out << m.err;

    // The files agree with each other and with what is installed.
    std::string entry = readFile(desktop), meta = readFile(metainfo);
    // The line breaks on both sides make the whole line match, so a longer value beginning with
    // the same id does not pass.
    EXPECT_NE(entry.find("\nIcon=" + kAppId + "\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=tarvoss\n"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(meta.find("<release version=\"" TARVOSS_VERSION "\""), std::string::npos);
    // The group takes what follows the last slash, so an address ending in /screenshots/battle.png
    // gives battle.png.
    std::regex image("<image[^>]*>[^<]*/([^/<]+)</image>");
    int shots = 0;
    for (std::sregex_iterator it(meta.begin(), meta.end(), image), end; it != end; ++it, ++shots)
        EXPECT_TRUE(fs::exists(share() / "tarvoss" / "screenshots" / (*it)[1].str())) << (*it)[1];
    // The exact count also catches a pattern that matched nothing, in which case the loop would
    // have checked no file.
    EXPECT_EQ(shots, 2);
}

// The Debian package, made by CPack into a scratch folder from the same build.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = testing_support::makeTempDir("deb");
        packed_ = run("cpack -G DEB -B " + scratch_.string() + " --config " + std::string(TARVOSS_BUILD_DIR) +
                          "/CPackConfig.cmake",
                      scratch_);
        // The name is put together from the version and architecture, not searched for, so SetUp
        // also fails when cpack succeeds but writes a file of another name.
        deb_ = scratch_ / ("tarvoss_" TARVOSS_VERSION "_amd64.deb");
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }
    void SetUp() override {
        ASSERT_EQ(packed_.status, 0) << packed_.out << packed_.err;
        ASSERT_TRUE(fs::exists(deb_)) << packed_.out;
    }
    static inline fs::path scratch_, deb_;
    static inline Ran packed_;
};

TEST_F(DebianPackage, KeepsTheGameAndItsDataWhereDebianKeepsGames) {
    const std::string listing = run("dpkg-deb -c " + deb_.string(), scratch_).out;
    // Each path is searched with a line break after it, so it must be the end of an entry: a
    // folder, listed with a closing slash, or a longer name does not count.
    for (const char* path : {"./usr/games/tarvoss", "./usr/share/games/tarvoss/manifest.txt",
                             "./usr/share/doc/tarvoss/copyright", "./usr/share/doc/tarvoss/changelog.gz",
                             "./usr/share/man/man6/tarvoss.6.gz", "./usr/share/locale/de/LC_MESSAGES/tarvoss.mo",
                             "./usr/share/locale/fr/LC_MESSAGES/tarvoss.mo",
                             "./usr/share/games/tarvoss/de/btnCampaign.png"})
        EXPECT_NE(listing.find(std::string(path) + "\n"), std::string::npos) << path;
    // No line break here, so that the folder itself and anything in it would be found.
    EXPECT_EQ(listing.find("./usr/bin/"), std::string::npos);
    // The line break is needed: without it the expected tarvoss.6.gz would match as well.
    EXPECT_EQ(listing.find("./usr/share/man/man6/tarvoss.6\n"), std::string::npos);

    // Unpacked anywhere, the game finds its pictures from its own place.
    fs::path root = scratch_ / "root", data = scratch_ / "data", shot = scratch_ / "shot.png";
    // Extracting with -x only unpacks the files; it neither installs the package nor runs its
    // scripts.
    ASSERT_EQ(run("dpkg-deb -x " + deb_.string() + " " + root.string(), scratch_).status, 0);
    Ran r = run("cd / && " + (root / "usr" / "games" / "tarvoss").string() + " --headless --console --data-dir " +
                    data.string() + " --screenshot " + shot.string(),
                scratch_);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("missing picture"), std::string::npos) << r.err;
    EXPECT_EQ(pngSize(shot), (std::array<unsigned, 2>{854, 480}));

    // ... and its German texts, from the catalogues the package brings: the options screen then
    // looks different from the English one.
    auto optionsShot = [&](const std::string& lang) {
        fs::path png = scratch_ / ("options-" + lang + ".png");
        // The doubled backslashes leave \n for the shell's printf, which turns it into line
        // breaks; the game reads the script from standard input through "--script -". The status
        // of a pipeline is that of its last command, here the game.
        Ran r = run("cd / && printf 'wait 3000\\ntap optionsButton\\nwait 600\\nscreenshot " + png.string() +
                        "\\n' | " + (root / "usr" / "games" / "tarvoss").string() + " --headless --lang " + lang +
                        " --data-dir " + data.string() + " --script -",
                    scratch_);
        EXPECT_EQ(r.status, 0) << r.err;
        return readFile(png);
    };
    const std::string english = optionsShot("en"), german = optionsShot("de");
    // If only the English picture were missing, the empty text would differ from the German one
    // and the next check would pass for the wrong reason.
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, german);
}

TEST_F(DebianPackage, LintianFindsNoErrorsAndNoWarnings) {
    if (!onPath("lintian")) GTEST_SKIP() << "lintian is not installed";
    Ran r = run("lintian --fail-on error,warning " + deb_.string(), scratch_);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Lintian begins an error line with "E: " and a warning with "W: ", so the output is checked
    // apart from the exit status.
    EXPECT_FALSE(std::regex_search(r.out, std::regex("(^|\n)[EW]: "))) << r.out;
}

// roff text with its escapes undone, enough to search it for option names.
std::string plainRoff(std::string text) {
    // Font changes are dropped and escaped hyphens made plain, so \fB\-\-lang\fR becomes --lang.
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

TEST(ManualPage, ListsEveryOptionAndDriverCommandOfTheUsage) {
    const std::string usage = tarvoss::usageText();
    const std::string page = plainRoff(readFile(fs::path(TARVOSS_SOURCE_DIR) / "docs" / "tarvoss.6"));
    ASSERT_FALSE(page.empty());
    // An option must stand at the start or after a blank or comma, so a hyphen inside a word is
    // not taken for one, nor is a lone "-". The second group leaves out the character before it,
    // and the set drops repeats.
    std::regex option(R"((^|[\s,])(--?[a-z][a-z-]*))");
    std::set<std::string> options;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) options.insert((*it)[2]);
    EXPECT_GT(options.size(), 20u);
    // The characters around the name may not be letters or hyphens; otherwise an option would
    // count as listed when only a longer one beginning with it is.
    for (const auto& o : options)
        EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-z-])" + o + "($|[^a-z-])"))) << o;

    // The driver commands: the first word of each '|'-separated part after their heading.
    std::string commands = usage.substr(usage.find("Driver commands"));
    // The heading line is cut off and each line break becomes a separator, so the first word of
    // every following line counts as a command too. If the heading is absent, substr throws and
    // the test fails.
    commands = std::regex_replace(commands.substr(commands.find('\n')), std::regex("\n"), " | ");
    std::regex command(R"((^|\|)\s*([a-z]+))");
    int seen = 0;
    for (std::sregex_iterator it(commands.begin(), commands.end(), command), end; it != end; ++it, ++seen) {
        // A command must open a line set with .B, .BR or .BI. The word boundary keeps tap from
        // being satisfied by an entry for tapat.
        std::regex entry("\n\\.B[IR]? " + (*it)[2].str() + "\\b");
        EXPECT_TRUE(std::regex_search(page, entry)) << (*it)[2];
    }
    // A command added to or taken from the usage text needs this number changed as well as the
    // manual page.
    EXPECT_EQ(seen, 11);
}

}  // namespace
