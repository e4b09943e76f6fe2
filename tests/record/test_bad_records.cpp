// SPDX-License-Identifier: GPL-3.0-or-later
// A record cut short, edited or of another format is refused with one clear line, and the
// file stays where it was, untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "driver/StateDump.h"
#include "record/RecordFiles.h"
#include "support/Sides.h"
#include "record/ReplaySession.h"
#include "record/Resume.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

// A short battle of two computers: many hand-overs, each one saved.
void playComputers(HeadlessGame& game, double ms) {
    testing_support::openSkirmish(game.g(), 11, "CCNN");
    game.advance(ms);
}

// Gives an empty string when no record can be read, so callers must check the result before they
// index into it.
std::string savedRecord(HeadlessGame& game) {
    return game.g().pf.documents.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes).value_or("");
}

TEST(BadRecords, EveryCutFlipAndOtherFormatIsRefusedWithALine) {
    HeadlessGame game;
    playComputers(game, 120000);
    const std::string good = savedRecord(game);
    // The intact record has to parse first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(tarvoss::parseRecord(good).record) << tarvoss::parseRecord(good).error;

    // Cuts after each line but the last, so every piece ends on a whole line. For "a\nb\nc\n" it
    // tries 2 and 4 bytes, then stops because 5 + 1 is the full size. Stopping relies on the
    // record ending in a newline: npos + 1 wraps to 0 and would keep the loop going.
    for (std::size_t cut = good.find('\n'); cut + 1 < good.size(); cut = good.find('\n', cut + 1)) {
        auto parsed = tarvoss::parseRecord(good.substr(0, cut + 1));
        EXPECT_FALSE(parsed.record) << "cut at " << cut;
        EXPECT_FALSE(parsed.error.empty());
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        std::string flipped = good;
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, good.size() - 1)(rng);
        // The mask has exactly one of the low seven bits set, so the byte always changes. With i =
        // 9 the mask is 1 << 2 = 4, which turns 'a' into 'e'.
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (i % 7)));
        EXPECT_FALSE(tarvoss::parseRecord(flipped).record) << "byte " << at;
    }
    std::string other = good;
    const std::string later = std::to_string(tarvoss::kRecordFormat + 1);
    // Replaces the first line up to but not including its newline, so the lines after it stay as
    // they were. Counting up from kRecordFormat keeps the number foreign when the format is
    // raised.
    other.replace(0, good.find('\n'), "tarvoss-record " + later);
    EXPECT_NE(tarvoss::parseRecord(other).error.find("format " + later), std::string::npos);
}

TEST(BadRecords, ResumingADamagedRecordSaysWhyAndLeavesTheFile) {
    HeadlessGame game;
    playComputers(game, 60000);
    std::string damaged = savedRecord(game);
    ASSERT_FALSE(damaged.empty());
    // Flips one bit in the middle and keeps the length, so this is an edit and not a cut.
    damaged[damaged.size() / 2] ^= 4;
    HeadlessGame later(HeadlessGame::Setup{.dataDir = game.dataDir()});
    auto& docs = later.g().pf.documents;
    ASSERT_TRUE(docs.write(tarvoss::kUnfinishedRecord, damaged));
    std::string line;
    EXPECT_FALSE(tarvoss::resumeBattle(later.g(), &line));
    EXPECT_EQ(line, "The saved battle cannot be resumed: it has been changed or damaged (its check does not match).");
    EXPECT_EQ(docs.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes), damaged);
    // A new battle moves it aside whole rather than writing over it.
    playComputers(later, 100);
    auto aside = docs.list(tarvoss::kSetAsideFolder);
    ASSERT_EQ(aside.size(), 1u);
    // The name in the folder is taken from the listing, so the test fixes only the count and the
    // bytes.
    EXPECT_EQ(docs.read(std::string(tarvoss::kSetAsideFolder) + "/" + aside[0], tarvoss::kMaxRecordBytes), damaged);
}

// A player in German reads why on the main menu in German; the console keeps it in English.
TEST(BadRecords, TheMenuSaysWhyInThePlayersLanguageAndTheConsoleInEnglish) {
    HeadlessGame game;
    playComputers(game, 60000);
    std::string damaged = savedRecord(game);
    ASSERT_FALSE(damaged.empty());
    damaged[damaged.size() / 2] ^= 4;
    ASSERT_TRUE(game.g().pf.documents.write(tarvoss::kUnfinishedRecord, damaged));
    HeadlessGame later(HeadlessGame::Setup{.dataDir = game.dataDir(), .language = tv::Language::German});
    later.advance(8000);  // the menu's buttons, and the line under them
    // The cast also gives null for an object that is not a Text, so the assertion below covers the
    // wrong type too.
    auto* shown = dynamic_cast<tv::Text*>(tarvoss::findShownObject(later.g(), "continueRefusal"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text().find("cannot be resumed"), std::string::npos) << shown->text();
    EXPECT_TRUE(later.hasConsoleLine(
        "The saved battle cannot be resumed: it has been changed or damaged (its check does not match)."));
}

TEST(BadRecords, ASaveKilledAtAnyMomentLeavesARecordThatResumes) {
    auto dir = testing_support::makeTempDir("killrecord");
    std::mt19937 rng(77);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HeadlessGame game(HeadlessGame::Setup{.dataDir = dir});
            // A billion milliseconds is over eleven days of game time, so the kill is expected to
            // land while the battle is still being played.
            playComputers(game, 1e9);
            // Leaves without running the test runner's exit handlers, which belong to the parent.
            _exit(0);
        }
        usleep(std::uniform_int_distribution<int>(30000, 400000)(rng));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so it can't still be writing when the next game
        // opens the same directory.
        waitpid(child, nullptr, 0);
        HeadlessGame resumed(HeadlessGame::Setup{.dataDir = dir});
        if (!resumed.g().pf.documents.exists(tarvoss::kUnfinishedRecord)) continue;  // killed before the first save
        std::string line;
        ASSERT_TRUE(tarvoss::resumeBattle(resumed.g(), &line)) << "round " << round << ": " << line;
        tarvoss::runSessionsToEnd(resumed.g());
        EXPECT_FALSE(resumed.g().recording.firstMismatch) << "round " << round;
        // All rounds share one directory. A record left here would pass the exists check in the
        // next round even if that child saved nothing.
        resumed.g().pf.documents.remove(tarvoss::kUnfinishedRecord);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
