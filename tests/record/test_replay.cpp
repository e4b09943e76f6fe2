// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a record: pause, speeds, computer turns on the battlefield, the statistics at the
// end; and a resume whose hashes stop matching goes on from the last hand-over that matched.
#include <gtest/gtest.h>

#include "record/RecordFiles.h"
#include "support/Sides.h"
#include "record/Recorder.h"
#include "record/ReplaySession.h"
#include "record/ReplayViewer.h"
#include "record/Resume.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;
using tarvoss::BattleRecord;
using tarvoss::RecordEntry;

// Red human against a computer on map 11: a move, the end of the turn, the computer's turn.
BattleRecord playedRecord(HeadlessGame& game) {
    auto& g = game.g();
    testing_support::openSkirmish(game.g(), 11, "HCNN");
    EXPECT_TRUE(game.script("wait 300\ndragunit 1 100 40\nwait 3000\ntap turnSymbol\nwait 50000\n"
                            "tap turnSymbolButton\nwait 500\ndragunit 2 60 60\nwait 3000\ntap turnSymbol\nwait 50000\n"))
        << game.error();
    auto parsed = tarvoss::parseRecord(tarvoss::recordTextNow(g));
    EXPECT_TRUE(parsed.record) << parsed.error;
    return parsed.record.value_or(BattleRecord{});
}

TEST(Replay, PauseSpeedsComputerTurnsOnTheFieldAndTheStatisticsAtTheEnd) {
    HeadlessGame recorded;
    BattleRecord record = playedRecord(recorded);
    ASSERT_GE(record.handOvers(), 3);

    HeadlessGame viewer(HeadlessGame::Setup{.seed = 3});
    auto& g = viewer.g();
    tarvoss::watchReplay(g, record);
    for (int i = 0; i < 20; ++i) g.pf.stepFrame();
    const auto before = g.pf.clock.frame();
    g.pf.input.key("space", "down");  // the viewer's, not the battle's
    for (int i = 0; i < 10; ++i) g.pf.stepFrame();
    EXPECT_EQ(g.pf.clock.frame(), before);
    g.pf.input.key("8", "down");
    g.pf.stepFrame();
    EXPECT_EQ(g.pf.clock.frame(), before + 8);

    bool sawComputerOnField = false;
    while (g.recording.session) {
        g.pf.stepFrame();
        if (g.battleScreen.computer.running && g.battleScreen.coverScreen)
            sawComputerOnField = sawComputerOnField || g.battleScreen.coverScreen->drawnAlpha == 0;
    }
    EXPECT_TRUE(sawComputerOnField);
    EXPECT_FALSE(g.recording.mismatch);
    EXPECT_EQ(g.recording.met, g.recording.expected.size());
    viewer.advance(3000);
    EXPECT_EQ(g.app.screen, "stats");
    // Watching keeps nothing: no record of its own.
    EXPECT_FALSE(g.pf.documents.exists(tarvoss::kUnfinishedRecord));
    viewer.tap("replayButton");
    EXPECT_TRUE(g.recording.session);
    EXPECT_LT(g.pf.clock.frame(), 10);  // the battle opens again on its first step
}

TEST(Replay, AResumeThatStopsMatchingGoesOnFromTheLastMatchingHandOver) {
    HeadlessGame recorded;
    BattleRecord record = playedRecord(recorded);
    ASSERT_GE(record.handOvers(), 3);
    int seen = 0;
    for (RecordEntry& e : record.entries)
        if (e.kind == RecordEntry::Kind::HandOver && ++seen == 3) e.hash = "0123456789abcdef";  // as another version would

    HeadlessGame game;
    auto& g = game.g();
    ASSERT_TRUE(g.pf.documents.write(tarvoss::kUnfinishedRecord, tarvoss::recordText(record)));
    std::string error;
    ASSERT_TRUE(tarvoss::resumeBattle(g, &error)) << error;
    tarvoss::runSessionsToEnd(g);
    ASSERT_TRUE(g.recording.firstMismatch);
    EXPECT_EQ(g.recording.firstMismatch->recorded, "0123456789abcdef");
    EXPECT_EQ(g.recording.mode, tarvoss::RecordMode::Live);
    auto rebuilt = tarvoss::parseRecord(tarvoss::recordTextNow(g));
    ASSERT_TRUE(rebuilt.record);
    EXPECT_EQ(rebuilt.record->handOvers(), 2);
    EXPECT_TRUE(game.hasConsoleLine(tarvoss::mismatchMessage(g, tv::asWritten)));
    EXPECT_EQ(g.app.screen, "battle");
}

}  // namespace

namespace {

// Whether computer turns were shown on the battlefield while the battle was played changes
// only the picture: the record replays the same with the option either way.
TEST(Replay, ShowingComputerTurnsChangesNothingARecordHolds) {
    HeadlessGame recorded;
    recorded.g().app.computerTurnsShown = 1;
    BattleRecord record = playedRecord(recorded);
    ASSERT_GE(record.handOvers(), 3);
    for (double shown : {0.0, 1.0}) {
        HeadlessGame verifier(HeadlessGame::Setup{.seed = 8});
        verifier.g().app.computerTurnsShown = shown;
        std::string report;
        EXPECT_EQ(tarvoss::verifyReplay(verifier.g(), record, &report), 0) << "shown " << shown << ": " << report;
    }
}

}  // namespace
