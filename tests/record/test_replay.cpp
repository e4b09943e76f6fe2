// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a record: pause, speeds, computer turns on the battlefield, the statistics at the
// end; and a resume whose hashes stop matching goes on from the last hand-over that matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "driver/StateDump.h"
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
    EXPECT_FALSE(g.pf.display.unseen);  // a watched replay is drawn in full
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

// A battle ended from the in-game menu ("Battle ended") is replayed to that end and verified.
TEST(Replay, ABattleEndedFromTheMenuVerifiesAndIsWatchedToItsEnd) {
    HeadlessGame recorded;
    auto& played = recorded.g();
    testing_support::openSkirmish(played, 1, "HHNN");
    ASSERT_TRUE(recorded.script("wait 300\ndragunit 1 60 40\nwait 3000\nkey back\nwait 500\ntap menuQuitButton\n"
                                "wait 1000\n"))
        << recorded.error();
    ASSERT_EQ(played.app.screen, "stats");
    ASSERT_TRUE(played.recording.lastBattle);
    const BattleRecord record = *played.recording.lastBattle;
    ASSERT_EQ(record.entries.back().kind, RecordEntry::Kind::End);

    HeadlessGame verifier(HeadlessGame::Setup{.seed = 5});
    std::string report;
    EXPECT_EQ(tarvoss::verifyReplay(verifier.g(), record, &report), 0) << report;

    HeadlessGame viewer(HeadlessGame::Setup{.seed = 6});
    auto& g = viewer.g();
    tarvoss::watchReplay(g, record);
    while (g.recording.session) g.pf.stepFrame();
    EXPECT_FALSE(g.recording.mismatch);
    EXPECT_EQ(g.recording.met, g.recording.expected.size());
    viewer.advance(3000);
    EXPECT_EQ(g.app.screen, "stats");
}

// A quit question in a record is played again as it was answered, so the battle goes the same
// way, but never put to the viewer: it is not drawn, its recorded Yes quits nothing, and one
// left open at the record's end goes with the replay, so the viewer's Enter quits nothing.
TEST(Replay, ARecordedQuitQuestionIsNeverPutToTheViewer) {
    const std::string asked = "wait 500\nkey quit\nwait 300\ntap quitNo\nwait 300\ntap turnSymbol\nwait 300\n"
                              "tap turnSymbolButton\nwait 300\nkey quit\nwait 300\n";
    for (const std::string& ending : {std::string("tap quitYes\nwait 100\n"), std::string()}) {
        HeadlessGame recorded;
        testing_support::openSkirmish(recorded.g(), 1, "HHNN");
        ASSERT_TRUE(recorded.script(asked + ending)) << recorded.error();
        auto parsed = tarvoss::parseRecord(tarvoss::recordTextNow(recorded.g()));
        ASSERT_TRUE(parsed.record) << parsed.error;

        HeadlessGame viewer(HeadlessGame::Setup{.seed = 7});
        auto& g = viewer.g();
        tarvoss::watchReplay(g, *parsed.record);
        bool seenByTheBattle = false, drawn = false;
        while (g.recording.session) {
            g.pf.stepFrame();
            if (const auto& question = g.app.quitPrompt.group) {
                seenByTheBattle = true;
                drawn = drawn || question->shownAlpha() > 0;
            }
        }
        EXPECT_TRUE(seenByTheBattle);
        EXPECT_FALSE(drawn);
        EXPECT_FALSE(g.recording.mismatch);
        EXPECT_EQ(g.recording.met, g.recording.expected.size());
        EXPECT_FALSE(g.app.quitPrompt.group) << "left open after the replay";
        g.pf.input.key("enter", "down");
        g.pf.input.key("enter", "up");
        viewer.advance(100);
        EXPECT_FALSE(g.pf.quitRequested()) << (ending.empty() ? "the viewer's Enter" : "the recorded Yes");
    }
}

// A question a computer's turn ended under is the player's again once a resume has caught up
// with the hand-over: drawn, and answered by the player's keys.
TEST(Replay, AResumedBattleAsksTheQuestionItWasLeftWith) {
    HeadlessGame played;
    testing_support::openSkirmish(played.g(), 1, "HCNN");
    ASSERT_TRUE(played.script("wait 1000\ntap turnSymbol\nwait 1500\nkey quit\nwait 20000\n")) << played.error();
    ASSERT_TRUE(played.g().app.quitPrompt.group);
    ASSERT_EQ(played.g().battle.WhoseTurn, tarvoss::Colour::Red);

    HeadlessGame resumed(HeadlessGame::Setup{.dataDir = played.dataDir()});
    auto& g = resumed.g();
    std::string error;
    ASSERT_TRUE(tarvoss::resumeBattle(g, &error)) << error;
    tarvoss::runSessionsToEnd(g);
    ASSERT_FALSE(g.recording.firstMismatch);
    ASSERT_TRUE(g.app.quitPrompt.group);
    EXPECT_GT(g.app.quitPrompt.group->shownAlpha(), 0);
    ASSERT_TRUE(resumed.script("key back")) << resumed.error();
    EXPECT_FALSE(g.app.quitPrompt.group);
    EXPECT_FALSE(g.pf.quitRequested());
}

// Each live unit's alpha as the screen draws it, by colour.
std::map<std::string, std::vector<float>> drawnAlphas(tarvoss::Game& g) {
    std::map<std::string, std::vector<float>> out;
    g.pf.drawStage([&](tv::Group&) {
        for (const auto& u : g.battle.tankObjects)
            if (u && u->view && u->lives > 0) out[tarvoss::colourText(u->colour)].push_back(u->view->shownAlpha());
        return 0;
    });
    return out;
}

bool allDrawn(const std::vector<float>& alphas) {
    return std::all_of(alphas.begin(), alphas.end(), [](float a) { return a > 0; });
}

TEST(Replay, TheFogIsDrawnAsPlayedOffOrAsOneColourSawItThroughout) {
    HeadlessGame recorded;
    BattleRecord record = playedRecord(recorded);
    HeadlessGame viewer(HeadlessGame::Setup{.seed = 4});
    auto& g = viewer.g();
    tarvoss::watchReplay(g, record);
    for (int i = 0; i < 40; ++i) g.pf.stepFrame();  // Red's first turn
    ASSERT_EQ(g.battle.WhoseTurn, tarvoss::Colour::Red);

    auto asPlayed = drawnAlphas(g);
    EXPECT_TRUE(allDrawn(asPlayed["Red"]));
    EXPECT_FALSE(allDrawn(asPlayed["Blue"]));  // the fog hides Blue from Red
    viewer.tap("replayFogBlue");
    const std::string hash = tarvoss::stateHash(g);
    auto asBlue = drawnAlphas(g);
    EXPECT_EQ(tarvoss::stateHash(g), hash);  // drawing changes nothing of the battle
    EXPECT_TRUE(allDrawn(asBlue["Blue"]));
    EXPECT_FALSE(allDrawn(asBlue["Red"]));
    g.pf.input.key("f", "down");  // steps on to Yellow's eyes, then Green's, and back to as played
    g.pf.input.key("f", "down");
    g.pf.input.key("f", "down");
    EXPECT_EQ(drawnAlphas(g), asPlayed);
    g.pf.input.key("f", "down");  // off
    auto off = drawnAlphas(g);
    EXPECT_TRUE(allDrawn(off["Red"]) && allDrawn(off["Blue"]));
    EXPECT_EQ(drawnAlphas(g), off);

    viewer.tap("replayFogBlue");
    viewer.tap("replaySpeed8x");
    while (g.recording.session) {
        g.pf.stepFrame();
        drawnAlphas(g);
    }
    EXPECT_FALSE(g.recording.mismatch);
    EXPECT_EQ(g.recording.met, g.recording.expected.size());
}

TEST(Replay, AResumeThatStopsMatchingAsksToPlayOnFromTheLastMatchingHandOver) {
    HeadlessGame recorded;
    BattleRecord record = playedRecord(recorded);
    ASSERT_GE(record.handOvers(), 3);
    int seen = 0;
    for (RecordEntry& e : record.entries)
        if (e.kind == RecordEntry::Kind::HandOver && ++seen == 3) e.hash = "0123456789abcdef";  // as another version would
    const std::string saved = tarvoss::recordText(record);

    // The answer by key or by button: play on, or back to the menu with the record left whole.
    struct Answer {
        const char* key;
        const char* button;
        bool playOn;
    } answers[] = {{"enter", nullptr, true}, {nullptr, "resumePlayOn", true}, {"back", nullptr, false},
                   {nullptr, "resumeMenu", false}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.key ? a.key : a.button);
        HeadlessGame game;
        auto& g = game.g();
        ASSERT_TRUE(g.pf.documents.write(tarvoss::kUnfinishedRecord, saved));
        std::string error;
        ASSERT_TRUE(tarvoss::resumeBattle(g, &error)) << error;
        tarvoss::runSessionsToEnd(g);
        ASSERT_TRUE(g.recording.firstMismatch);
        EXPECT_EQ(g.recording.firstMismatch->recorded, "0123456789abcdef");
        EXPECT_TRUE(game.hasConsoleLine(tarvoss::mismatchMessage(g, tv::asWritten)));
        auto rebuilt = tarvoss::parseRecord(tarvoss::recordTextNow(g));
        ASSERT_TRUE(rebuilt.record);
        EXPECT_EQ(rebuilt.record->handOvers(), 2);
        ASSERT_TRUE(tarvoss::findShownObject(g, "resumeMessage"));
        // The battle waits for the answer.
        const auto held = g.pf.clock.frame();
        for (int i = 0; i < 30; ++i) g.pf.stepFrame();
        EXPECT_EQ(g.pf.clock.frame(), held);
        g.pf.input.key("space", "down");  // nothing but the answer gets through
        EXPECT_TRUE(tarvoss::findShownObject(g, "resumeMessage"));

        if (a.key) g.pf.input.key(a.key, "down");
        else game.tap(a.button);
        EXPECT_FALSE(tarvoss::findShownObject(g, "resumeMessage"));
        game.advance(60000);
        if (a.playOn) {
            EXPECT_EQ(g.app.screen, "battle");
            EXPECT_GT(g.pf.clock.frame(), held);
            EXPECT_EQ(g.recording.mode, tarvoss::RecordMode::Live);
        } else {
            EXPECT_EQ(g.app.screen, "mainMenu");
            EXPECT_EQ(g.pf.documents.read(tarvoss::kUnfinishedRecord, tarvoss::kMaxRecordBytes), saved);
            EXPECT_FALSE(g.battle.GameObjects);
        }
    }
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
