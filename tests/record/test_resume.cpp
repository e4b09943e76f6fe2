// SPDX-License-Identifier: GPL-3.0-or-later
// A battle saved at a hand-over and resumed in a fresh game is the same battle: the hash at
// the hand-over matches, and the same input afterwards gives the same hand-overs as the
// battle that was never interrupted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Game.h"
#include "screens/MainMenu.h"
#include "battle/turns/BattleOpening.h"
#include "screens/CampaignScreens.h"
#include "record/RecordFiles.h"
#include "support/Sides.h"
#include "record/Recorder.h"
#include "record/ReplaySession.h"
#include "record/Resume.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;
using tarvoss::BattleRecord;
using tarvoss::RecordEntry;

struct BattleCase {
    const char* name;
    int map;         // a skirmish map, or 0 for the mission
    int mission;
    const char* players;
    int fog;
};

// ctest lists a case by its name, not by the bytes of its record.
void PrintTo(const BattleCase& c, std::ostream* os) { *os << c.name; }

// Rounds of a human's moves and shots (a drag of a unit, then armed, a drag to fire), the
// hand-over taps and the computers' turns, which buy, fire and move by themselves.
std::string humanRound(int unitA, int unitB) {
    std::ostringstream s;
    s << "dragunit " << unitA << " 90 40\nwait 2500\n"
      << "tap armedButton\ndragunit " << unitB << " 160 -120\nwait 3500\n"
      << "tap armedButton\ntap turnSymbol\nwait 45000\n"
      << "tap turnSymbolButton\nwait 400\n";
    return s.str();
}

void openBattle(HeadlessGame& game, const BattleCase& c) {
    auto& g = game.g();
    tarvoss::closeMainMenu(g);
    if (c.mission > 0) {
        g.battle.levelChoice = "Campaign0" + std::to_string(c.mission);
        g.app.campaignVeteran = std::string(c.players).find('V') != std::string::npos ? 1 : 0;
        tarvoss::campaignStart(g);
        return;
    }
    testing_support::openSkirmish(game.g(), c.map, c.players, c.fog);
}

std::string wholeRecord(tarvoss::Game& g) { return tarvoss::recordTextNow(g); }

// The record as the autosave left it at its k-th hand-over (1-based).
std::string savedAtHandOver(const BattleRecord& full, int k) {
    BattleRecord cut = full;
    cut.entries.clear();
    int seen = 0;
    for (const RecordEntry& e : full.entries) {
        cut.entries.push_back(e);
        if (e.kind == RecordEntry::Kind::HandOver && ++seen == k) break;
    }
    return tarvoss::recordText(cut);
}

std::vector<RecordEntry> checksOf(const BattleRecord& r, std::size_t from) {
    std::vector<RecordEntry> out;
    std::size_t seen = 0;
    for (const RecordEntry& e : r.entries)
        if (e.kind != RecordEntry::Kind::Event && seen++ >= from) out.push_back(e);
    return out;
}

class Resume : public ::testing::TestWithParam<BattleCase> {};

TEST_P(Resume, AResumedBattleMatchesAndPlaysOnAsTheUninterruptedOne) {
    const BattleCase& c = GetParam();
    HeadlessGame first(HeadlessGame::Setup{.seed = 31});
    first.advance(500);  // some time in the menu first: the record keeps the step and the random source
    openBattle(first, c);
    std::string script = "wait 300\n";
    if (std::string(c.players).find('H') == std::string::npos) script += "wait 900000\n";  // computers only
    else for (int round = 0; round < 3; ++round) script += humanRound(1 + round, 2 + round);
    ASSERT_TRUE(first.script(script)) << first.error();
    auto full = tarvoss::parseRecord(wholeRecord(first.g()));
    ASSERT_TRUE(full.record) << full.error;
    const int handOvers = full.record->handOvers();
    ASSERT_GE(handOvers, 3) << c.name;
    const int k = handOvers / 2 + 1;

    // A fresh game, on another seed, resumes the record saved at hand-over k.
    HeadlessGame second(HeadlessGame::Setup{.seed = 99});
    second.advance(1234);
    auto& g = second.g();
    ASSERT_TRUE(g.pf.documents.write(tarvoss::kUnfinishedRecord, savedAtHandOver(*full.record, k)));
    std::string error;
    ASSERT_TRUE(tarvoss::resumeBattle(g, &error)) << error;
    g.pf.stepFrame();
    if (g.recording.session) {
        EXPECT_TRUE(g.pf.display.unseen);  // behind the cover what only shows is left undone
    }
    tarvoss::runSessionsToEnd(g);
    EXPECT_FALSE(g.pf.display.unseen);  // and done again once the battle shows
    EXPECT_FALSE(g.recording.firstMismatch) << c.name << " step " << g.recording.firstMismatch->step;
    const auto checks = checksOf(*full.record, 0);
    // The hash taken at that hand-over in the fresh game is the one the record holds.
    auto rebuilt = tarvoss::parseRecord(wholeRecord(g));
    ASSERT_TRUE(rebuilt.record) << rebuilt.error;
    ASSERT_EQ(rebuilt.record->handOvers(), k);
    EXPECT_EQ(checksOf(*rebuilt.record, 0).back().hash, checks[k - 1].hash) << c.name;
    EXPECT_EQ(g.recording.mode, tarvoss::RecordMode::Live);

    // Playing on with the same input at the same steps meets the same hand-overs.
    std::size_t seen = 0, at = 0;
    const auto& entries = full.record->entries;
    if (std::string(c.name) == "FourComputersWithBases") {
        // Their bases buy, and among what they buy are towers (or kamikazes), set up in play.
        bool special = false;
        for (const auto& u : first.g().battle.tankObjects)
            special = special || (u && (u->type.name().starts_with("Tank11") || u->type.name().starts_with("Tank15") ||
                                        u->type.name().starts_with("Tank19") || u->type == "Tank16"));
        EXPECT_TRUE(special);
    }
    while (at < entries.size() && seen < static_cast<std::size_t>(k))
        if (entries[at++].kind == RecordEntry::Kind::HandOver) ++seen;
    for (; at < entries.size(); ++at) {
        while (g.pf.clock.frame() < entries[at].step) g.pf.stepFrame();
        if (entries[at].kind == RecordEntry::Kind::Event) g.pf.input.play(entries[at].event);
    }
    g.pf.stepFrame();
    auto resumed = tarvoss::parseRecord(wholeRecord(g));
    ASSERT_TRUE(resumed.record) << resumed.error;
    const auto after = checksOf(*resumed.record, k);
    const auto want = checksOf(*full.record, k);
    ASSERT_EQ(after.size(), want.size()) << c.name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(after[i].step, want[i].step) << c.name << " check " << i;
        EXPECT_EQ(after[i].hash, want[i].hash) << c.name << " check " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Battles, Resume,
                         ::testing::Values(BattleCase{"BasesHumanAgainstComputer", 1, 0, "HCNN", 1},
                                           BattleCase{"ArmiesNoFog", 11, 0, "HCNN", 0},
                                           BattleCase{"RandomMapHotseatAndComputers", 7, 0, "HHCN", 1},
                                           BattleCase{"Mission", 0, 2, "HNNN", 1},
                                           BattleCase{"MissionAgainstTheVeteran", 0, 4, "HVVV", 1},
                                           BattleCase{"HumanAgainstTheVeteran", 1, 0, "HVNN", 1},
                                           BattleCase{"FourComputersWithBases", 1, 0, "CCCC", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
