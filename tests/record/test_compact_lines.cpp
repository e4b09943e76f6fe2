// SPDX-License-Identifier: GPL-3.0-or-later
// A record's entry lines in their short form: a finger's moves share a line, steps count from
// the line before, and every point reads back as the very number the game got. Records of
// the first format, one event a line with its own step, are still read and resumed.
#include <gtest/gtest.h>

#include <cmath>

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

RecordEntry event(std::int64_t step, const std::string& line) {
    RecordEntry e;
    e.step = step;
    e.event = line;
    return e;
}

std::string moved(float x, float y, int finger = 0) {
    tv::InputEvent ev;
    ev.phase = tv::TouchPhase::Moved;
    ev.x = x;
    ev.y = y;
    ev.finger = finger;
    return tv::eventLine(ev);
}

BattleRecord sampleRecord() {
    BattleRecord r;
    r.gameVersion = "3.0.0";
    r.startStep = 100;
    r.entries = {event(116, "touch began 412 233"),
                 // one step apart, in the same step, four steps on
                 event(117, moved(414, 234)), event(118, moved(416, 235)), event(118, moved(417, 234)),
                 event(122, moved(419, 234)),
                 // a window of another size gives points between the screen's
                 event(123, moved(419 + 1.0f / 3, 234.8f)), event(124, moved(1920 * 0.44479f, 0.1f)),
                 // a zero's sign has no short difference, another finger interrupts
                 event(125, moved(0.0f, 5)), event(126, moved(-0.0f, 5)), event(126, moved(10, 10, 2)),
                 event(127, moved(-0.0f, 6)), event(128, "touch ended 420 234"), event(128, moved(7, 7, 1)),
                 event(130, "key back down"), event(131, "wheel 400 200 -1"),
                 // a tap: the touch and its lift on one step and one point
                 event(140, "touch began 35 40"), event(140, "touch ended 35 40"),
                 event(150, "touch began 1 2 3"), event(152, "touch cancelled 4 2 3")};
    RecordEntry handOver;
    handOver.kind = RecordEntry::Kind::HandOver;
    handOver.step = 400;
    handOver.round = 1;
    handOver.colour = tarvoss::Colour::Blue;
    handOver.hash = "1a2b3c4d5e6f7a8b";
    r.entries.push_back(handOver);
    return r;
}

void expectSameEntries(const tarvoss::ParsedRecord& parsed, const BattleRecord& r, const std::string& text) {
    ASSERT_TRUE(parsed.record) << parsed.error << "\n" << text;
    ASSERT_EQ(parsed.record->entries.size(), r.entries.size()) << text;
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        EXPECT_EQ(parsed.record->entries[i].step, r.entries[i].step) << i;
        EXPECT_EQ(parsed.record->entries[i].event, r.entries[i].event) << i;
        EXPECT_EQ(parsed.record->entries[i].hash, r.entries[i].hash) << i;
    }
}

TEST(CompactLines, EveryPointAndStepReadsBackExactly) {
    const BattleRecord r = sampleRecord();
    const std::string text = tarvoss::recordText(r);
    auto parsed = tarvoss::parseRecord(text);
    expectSameEntries(parsed, r, text);
    // Moves in sixteenths, each as its change from the move before: (2, 1), the same, (1, -1) in
    // the same step, (2, 0) four steps on.
    EXPECT_NE(text.find("\n16 touch stroke 412 233 gCgB=+AhBhC+IgBgB\n"), std::string::npos) << text;
    // Points off the grid of sixteenths take a line each.
    EXPECT_NE(text.find("\n1 touch moved 419.33334 234.8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n9 touch stroke 35 40 +A= ended\n10 touch stroke:3 1 2 +EgDA cancelled\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("\n248 handover 1 Blue"), std::string::npos) << text;  // 400 - 152
    ASSERT_TRUE(parsed.record);
    EXPECT_EQ(tarvoss::recordText(*parsed.record), text);  // written again the same
}

// The same record as the second format wrote it, moves as decimal differences.
TEST(CompactLines, ARecordOfTheSecondFormatReadsAsItWasWritten) {
    const BattleRecord r = sampleRecord();
    std::string body = tarvoss::headerText(r);
    body.replace(0, body.find('\n'), "tarvoss-record 2");
    body += "16 touch stroke 412 233 2 1 = +0 1 -1 +4 2 0 0.33334 0.8 434.6635 -234.70000305 -853.996826171875 4.9\n"
            "1 touch moved -0 5\n0 touch moved 10 10 2\n1 touch moves -0 6 ended 420 228\n0 touch moved 7 7 1\n"
            "2 key back down\n1 wheel 400 200 -1\n9 touch stroke 35 40 ended +0\n"
            "10 touch stroke:3 1 2 cancelled +2 3 0\n248 handover 1 Blue 1a2b3c4d5e6f7a8b\n";
    const std::string text = body + tarvoss::checkLine(body);
    expectSameEntries(tarvoss::parseRecord(text), r, text);
}

// The header and entries of a record written by the first format.
std::string firstFormatText(const BattleRecord& r, bool withHovers) {
    std::string body = tarvoss::headerText(r);
    body.replace(0, body.find('\n'), "tarvoss-record 1");
    for (const RecordEntry& e : r.entries) {
        body += std::to_string(e.step) + " ";
        if (e.kind == RecordEntry::Kind::Event) body += e.event;
        else if (e.kind == RecordEntry::Kind::HandOver) body += "handover " + std::to_string(e.round) + " " + tarvoss::colourText(e.colour) + " " + e.hash;
        else body += "end " + e.hash;
        body += "\n";
        if (withHovers && e.kind == RecordEntry::Kind::Event) body += std::to_string(e.step) + " hover 300 120 0\n";
    }
    return body + tarvoss::checkLine(body);
}

TEST(CompactLines, ARecordOfTheFirstFormatStillResumesWithItsHovers) {
    HeadlessGame played;
    testing_support::openSkirmish(played.g(), 11, "HCNN");
    ASSERT_TRUE(played.script("wait 300\nhover 200 200 700\ndragunit 1 100 40\nwait 3000\ntap turnSymbol\n"
                              "wait 50000\ntap turnSymbolButton\nwait 500\ndragunit 2 60 60\nwait 3000\n"))
        << played.error();
    auto record = tarvoss::parseRecord(tarvoss::recordTextNow(played.g()));
    ASSERT_TRUE(record.record) << record.error;
    ASSERT_GE(record.record->handOvers(), 2);
    const std::string old = firstFormatText(*record.record, true);
    ASSERT_EQ(old.rfind("tarvoss-record 1\n", 0), 0u);

    HeadlessGame later(HeadlessGame::Setup{.seed = 5});
    ASSERT_TRUE(later.g().pf.documents.write(tarvoss::kUnfinishedRecord, old));
    std::string error;
    ASSERT_TRUE(tarvoss::resumeBattle(later.g(), &error)) << error;
    tarvoss::runSessionsToEnd(later.g());
    EXPECT_FALSE(later.g().recording.firstMismatch);
    EXPECT_EQ(later.g().recording.met, static_cast<std::size_t>(record.record->handOvers()));
    // Saved again, it is in the short form.
    EXPECT_EQ(tarvoss::recordTextNow(later.g()).rfind("tarvoss-record " + std::to_string(tarvoss::kRecordFormat) + "\n", 0),
              0u);
}

// The pointer resting on units shows their panels, but a record keeps no hovers and replays
// to the same hashes without them.
TEST(CompactLines, HoversAreNotKeptAndTheReplayStillMatches) {
    HeadlessGame played;
    auto& g = played.g();
    testing_support::openSkirmish(played.g(), 11, "HCNN");
    ASSERT_TRUE(played.script("wait 300")) << played.error();
    const tv::Rect unit = g.battle.tankObjects[1]->view->screenBounds();
    const std::string over = std::to_string(unit.x + unit.w / 2) + " " + std::to_string(unit.y + unit.h / 2);
    ASSERT_TRUE(played.script("hover " + over + " 800")) << played.error();
    EXPECT_TRUE(tarvoss::findShownObject(g, "unitPanel"));
    ASSERT_TRUE(played.script("dragunit 1 100 40\nhover 300 300 900\nwait 3000\ntap turnSymbol\nwait 50000\n"))
        << played.error();
    const std::string text = tarvoss::recordTextNow(g);
    EXPECT_EQ(text.find("hover"), std::string::npos);
    EXPECT_NE(text.find("touch stroke"), std::string::npos);
    auto record = tarvoss::parseRecord(text);
    ASSERT_TRUE(record.record) << record.error;
    HeadlessGame verifier(HeadlessGame::Setup{.seed = 2});
    std::string report;
    EXPECT_EQ(tarvoss::verifyReplay(verifier.g(), *record.record, &report), 0) << report;
}

TEST(CompactLines, DamagedShortLinesAreRefusedWithTheirLine) {
    const int firstEntryLine = 11;
    struct Case {
        int format;
        const char* lines;
        const char* part;
    } cases[] = {
        {2, "1 touch moves 1 2\n", "moves"},              // no move after the first point
        {2, "1 touch moves 1 2 3\n", "moves"},            // half a move
        {2, "1 touch moves 1 2 +1\n", "moves"},           // a gap and no move
        {2, "1 touch moves 1 2 +x 1 1\n", "moves"},       // a gap that is no number
        {2, "1 touch moves 1 2 +-1 1 1\n", "moves"},      // a gap back in time
        {2, "1 touch moves:64 1 2 1 1\n", "moves"},       // no such finger
        {2, "1 touch moves:0 1 2 1 1\n", "moves"},        // the first finger is written without its number
        {2, "1 touch moves: 1 2 1 1\n", "moves"},
        {2, "1 touch moves 1 2 nan 1\n", "moves"},        // not a number
        {2, "1 touch moves 1 2 1e39 0\n", "moves"},       // beyond any point
        {2, "1 touch moves 1 2 +999999999 1 1\n", "moves"},  // more than a week of steps
        {2, "1 touch stroke 1 2 = 1 1\n", "moves"},       // the same move again, with none before
        {2, "1 touch stroke 1 2 ended 1\n", "moves"},     // half a lift's move
        {2, "1 touch stroke 1 2 ended 1 1 2 2\n", "moves"},  // moves after the lift
        {2, "1 touch stroke 1 2 ended +\n", "moves"},
        {2, "-5 key back down\n", "step"},                // a step back in time
        {2, "1 key back down\n1 touch moved 2 x\n", "event"},
        {3, "1 touch moves 1 2\n", "moves"},              // no point after the first
        {3, "1 touch moves 1 2 gC\n", "moves"},           // half a move
        {3, "1 touch moves 1 2 gCg\n", "moves"},          // a number cut short
        {3, "1 touch moves 1 2 gC*B\n", "moves"},         // no digit
        {3, "1 touch moves 1 2 +\n", "moves"},            // a gap and no number
        {3, "1 touch moves 1 2 +C\n", "moves"},           // a gap and no move
        {3, "1 touch moves 1 2 +D=\n", "moves"},          // a gap back in time
        {3, "1 touch moves 1 2 BA\n", "moves"},           // minus zero
        {3, "1 touch moves 1 2 ________A=\n", "moves"},   // beyond any move
        {3, "1 touch moves 1 2 +gggggE=\n", "moves"},     // more than a week of steps
        {3, "1 touch moves 1 2 gCgB gB\n", "moves"},      // a second word of moves
        {3, "1 touch moves 1 2 gCgB ended gB\n", "moves"},  // moves after the lift
        {3, "1 touch moves 1 2 gCgB lifted\n", "moves"},  // no such lift
        {3, "1 touch moves:64 1 2 =\n", "moves"},         // no such finger
        {3, "1 touch stroke 1 2 2 1\n", "moves"},         // the second format's moves
    };
    for (const Case& c : cases) {
        std::string body = tarvoss::headerText(sampleRecord());
        body.replace(0, body.find('\n'), "tarvoss-record " + std::to_string(c.format));
        body += c.lines;
        auto parsed = tarvoss::parseRecord(body + tarvoss::checkLine(body));
        EXPECT_FALSE(parsed.record) << c.lines;
        const int line = firstEntryLine + (std::string(c.lines).find('\n') + 1 < std::string(c.lines).size() ? 1 : 0);
        EXPECT_EQ(parsed.error, "its line " + std::to_string(line) + " is damaged (" + c.part + ")") << c.lines;
    }
    // The first format has no short lines.
    std::string old = tarvoss::headerText(sampleRecord()) + "101 touch moves 1 2 1 1\n";
    old.replace(0, old.find('\n'), "tarvoss-record 1");
    EXPECT_EQ(tarvoss::parseRecord(old + tarvoss::checkLine(old)).error, "its line 11 is damaged (event)");
}

// A human's drags as a window of another size hands them to the game, whole pixels mapped to
// screen points: the record keeps them on short lines and the battle replays to the same hashes.
TEST(CompactLines, ABattlePlayedInALargeWindowReplaysToTheSameHashes) {
    for (const tv::Vec2 window : {tv::Vec2{1920, 1080}, tv::Vec2{2560, 1440}}) {
        SCOPED_TRACE(window.x);
        HeadlessGame played;
        auto& g = played.g();
        testing_support::openSkirmish(g, 11, "HCNN");
        ASSERT_TRUE(played.script("wait 300")) << played.error();
        const float toPixels = window.x / tv::Platform::kScreenW;
        auto touch = [&](tv::TouchPhase phase, tv::Vec2 at) {
            const tv::Vec2 p = tv::Platform::screenPointOf(std::round(at.x * toPixels), std::round(at.y * toPixels),
                                                           window.x, window.y);
            g.pf.input.touch(phase, p.x, p.y);
        };
        const float startX = g.battle.tankObjects[1]->view->x;
        for (int unit : {1, 2}) {
            const tv::Rect r = g.battle.tankObjects[static_cast<std::size_t>(unit)]->view->screenBounds();
            const tv::Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
            touch(tv::TouchPhase::Began, from);
            for (int i = 1; i <= 30; ++i) {
                g.pf.stepFrame();
                touch(tv::TouchPhase::Moved, {from.x + 3.1f * static_cast<float>(i), from.y + 1.7f * static_cast<float>(i)});
            }
            g.pf.stepFrame();
            touch(tv::TouchPhase::Ended, {from.x + 93, from.y + 51});
            ASSERT_TRUE(played.script("wait 3000")) << played.error();
        }
        EXPECT_NE(g.battle.tankObjects[1]->view->x, startX);  // the drags moved the tank
        ASSERT_TRUE(played.script("tap turnSymbol\nwait 50000\n")) << played.error();
        const std::string text = tarvoss::recordTextNow(g);
        EXPECT_EQ(text.find("touch moved"), std::string::npos) << text;
        EXPECT_NE(text.find(" ended\n"), std::string::npos) << text;
        auto record = tarvoss::parseRecord(text);
        ASSERT_TRUE(record.record) << record.error;
        ASSERT_GE(record.record->handOvers(), 2);
        HeadlessGame verifier(HeadlessGame::Setup{.seed = 4});
        std::string report;
        EXPECT_EQ(tarvoss::verifyReplay(verifier.g(), *record.record, &report), 0) << report;
    }
}

}  // namespace
