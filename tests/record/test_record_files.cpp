// SPDX-License-Identifier: GPL-3.0-or-later
// Where records go: the unfinished battle in one file, finished ones among the last 20
// replays, and the main menu's CONTINUE for the one left unfinished.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"
#include "record/RecordFiles.h"
#include "support/Sides.h"
#include "record/Recorder.h"
#include "record/ReplaySession.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

TEST(RecordFiles, FinishedBattlesJoinTheLastTwentyReplays) {
    HeadlessGame game;
    const auto& docs = game.g().pf.documents;
    for (int i = 0; i < 23; ++i) {
        ASSERT_TRUE(docs.write(tarvoss::kUnfinishedRecord, "battle " + std::to_string(i)));
        EXPECT_FALSE(tarvoss::keepAsReplay(docs).empty());
    }
    auto kept = tarvoss::replayNames(docs);
    ASSERT_EQ(kept.size(), tarvoss::kKeptReplays);
    EXPECT_EQ(docs.read(kept.front()), "battle 3");  // the oldest three have gone
    EXPECT_EQ(docs.read(kept.back()), "battle 22");
    EXPECT_FALSE(docs.exists(tarvoss::kUnfinishedRecord));
}

TEST(RecordFiles, TheMenuOffersContinueWhichResumesTheBattle) {
    HeadlessGame first;
    testing_support::openSkirmish(first.g(), 11, "HCNN");
    ASSERT_TRUE(first.script("wait 300\ndragunit 1 100 40\nwait 3000\ntap turnSymbol\nwait 50000\n")) << first.error();
    ASSERT_TRUE(first.g().pf.documents.exists(tarvoss::kUnfinishedRecord));

    HeadlessGame later(HeadlessGame::Setup{.dataDir = first.dataDir()});
    later.advance(3000);  // the intro: CONTINUE comes with the four buttons
    later.tap("continueButton");
    tarvoss::runSessionsToEnd(later.g());  // however many frames the machine's speed makes of it
    EXPECT_EQ(later.g().app.screen, "battle");
    EXPECT_EQ(later.g().battle.WhoseTurn, first.g().battle.WhoseTurn);
    EXPECT_EQ(later.g().battle.turnsPlayed, first.g().battle.turnsPlayed);
    EXPECT_TRUE(later.g().battleScreen.turnSymbolButton);  // the hand-over that was up
}

TEST(RecordFiles, EndingABattleMovesItsRecordAmongTheReplays) {
    HeadlessGame game;
    testing_support::openSkirmish(game.g(), 11, "HCNN");
    ASSERT_TRUE(game.script("wait 300\ntap turnSymbol\nwait 50000\n")) << game.error();
    const auto& docs = game.g().pf.documents;
    ASSERT_TRUE(docs.exists(tarvoss::kUnfinishedRecord));
    tarvoss::leaveBattle(game.g());  // as the in-game menu's end of the battle does
    EXPECT_FALSE(docs.exists(tarvoss::kUnfinishedRecord));
    auto kept = tarvoss::replayNames(docs);
    ASSERT_EQ(kept.size(), 1u);
    auto loaded = tarvoss::loadRecord(docs, kept[0]);
    ASSERT_TRUE(loaded.record) << loaded.error;
    EXPECT_TRUE(loaded.record->finished());
    // The statistics' replay is the battle as it was kept, the same as the file.
    const auto& last = game.g().recording.lastBattle;
    ASSERT_TRUE(last);
    EXPECT_EQ(tarvoss::recordText(*last), docs.read(kept[0], tarvoss::kMaxRecordBytes));
}

// The menu, CONTINUE and a new battle's opening share one reading of the unfinished record while
// the file stays the same; a changed file is read again.
TEST(RecordFiles, TheUnfinishedRecordIsParsedAgainOnlyWhenItChanged) {
    HeadlessGame game;
    const auto& docs = game.g().pf.documents;
    tarvoss::BattleRecord r;
    r.gameVersion = "3.0.0";
    const std::string good = tarvoss::recordText(r);
    ASSERT_TRUE(docs.write(tarvoss::kUnfinishedRecord, good));
    std::shared_ptr<const tarvoss::KnownRecord> known;
    const auto first = tarvoss::readUnfinished(docs, known);
    ASSERT_TRUE(first && first->parsed.record) << (first ? first->parsed.error : "none");
    EXPECT_EQ(tarvoss::readUnfinished(docs, known), first);

    // Edited in place by someone else, to the same length: its time shows it.
    const std::filesystem::path file = docs.dir() / tarvoss::kUnfinishedRecord;
    const auto written = std::filesystem::last_write_time(file);
    {
        std::fstream edit(file, std::ios::in | std::ios::out | std::ios::binary);
        edit.seekp(static_cast<std::streamoff>(good.size() - 3));
        edit << "00";
    }
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    const auto damaged = tarvoss::readUnfinished(docs, known);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->parsed.record);

    // The game's own save renames a fresh file over it: its stamp shows it.
    ASSERT_TRUE(tarvoss::saveUnfinished(docs, good));
    ASSERT_TRUE(tarvoss::readUnfinished(docs, known)->parsed.record);
    ASSERT_TRUE(docs.write(tarvoss::kUnfinishedRecord, good.substr(0, good.size() - 3) + "00\n"));
    ASSERT_FALSE(tarvoss::readUnfinished(docs, known)->parsed.record) << "a file renamed over it";
    tarvoss::makeRoomForNewRecord(docs, known);  // set aside, not among the replays
    EXPECT_FALSE(known);
    EXPECT_FALSE(docs.exists(tarvoss::kUnfinishedRecord));
    EXPECT_TRUE(tarvoss::replayNames(docs).empty());
    EXPECT_EQ(tarvoss::readUnfinished(docs, known), nullptr);
}

// A battle over a game's stream is never the local unfinished battle: the one left before stays
// for CONTINUE, and the online one joins the replays when it ends.
TEST(RecordFiles, AnOnlineBattleLeavesTheLocalUnfinishedBattleAlone) {
    HeadlessGame local;
    testing_support::openSkirmish(local.g(), 11, "HCNN");
    ASSERT_TRUE(local.script("wait 300\ntap turnSymbol\nwait 50000\n")) << local.error();
    const auto& docs = local.g().pf.documents;
    const auto left = docs.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes);
    ASSERT_TRUE(left);

    HeadlessGame online(HeadlessGame::Setup{.dataDir = local.dataDir()});
    auto& g = online.g();
    g.app.online.inBattle = true;  // as the online battle sets it before the battle opens
    testing_support::openSkirmish(g, 11, "HCNN");
    ASSERT_TRUE(online.script("wait 300\ntap turnSymbol\nwait 50000\n")) << online.error();
    ASSERT_GE(tarvoss::parseRecord(tarvoss::recordTextNow(g)).record->handOvers(), 2);
    tarvoss::saveBattleOnClose(g);
    EXPECT_EQ(docs.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes), left);
    EXPECT_TRUE(tarvoss::replayNames(docs).empty());

    tarvoss::leaveBattle(g);
    EXPECT_EQ(docs.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes), left);
    auto kept = tarvoss::replayNames(docs);
    ASSERT_EQ(kept.size(), 1u);
    auto replay = tarvoss::loadRecord(docs, kept[0]);
    ASSERT_TRUE(replay.record) << replay.error;
    EXPECT_TRUE(replay.record->finished());
}

}  // namespace
