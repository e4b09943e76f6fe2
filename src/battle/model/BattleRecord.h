// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A battle's record: how it started and everything the players did, as a text file. The
// game is deterministic, so playing the events again from the same start gives the same
// battle, and the state hash noted at each hand-over proves it.
//
//   tarvoss-record 3                       the format version
//   game 3.0.0                             the game that wrote it
//   battle skirmish 11                     or: battle mission 3
//   players HCNN                           Red Blue Yellow Green: Human, Computer, None
//   teams ----                             their alliances: '-', A or B
//   fog 1
//   difficulty 1
//   randommap Snow|Average|Temperate|Average|Bases|Average|20
//   random 9e3779b97f4a7c15 ... (four words)  the random source when the battle opened
//   start 1234 input                       the step it opened on, and where in that step
//   16 key back down                       STEPS since the line before, and an event in the
//   1 touch stroke 414 234 gCgB= ended     script driver's words; a finger's touch from its
//                                          beginning to its lift shares a line (EntryLines.h)
//   150 handover 1 Blue 1a2b3c4d5e6f7a8b   STEPS, round, the colour taking the turn, state hash
//   8599 end 1234abcd5678ef90              STEPS and the state hash when the battle ended
//   check 0123456789abcdef                 a check of every byte above
//
// Format 1, still read, wrote each line's step as the step itself and every move on a line
// of its own; format 2, still read, wrote a touch's moves as decimal differences.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Colour.h"
#include "platform/Random.h"
#include "battle/model/RandomMapOptions.h"

namespace tarvoss {

inline constexpr int kRecordFormat = 3;
inline constexpr int kOldestRecordFormat = 1;
// No battle runs for a week of game time; a record that says so would take that long to replay.
inline constexpr std::int64_t kMaxRecordSteps = 60LL * 60 * 60 * 24 * 7;

struct BattleSettings {
    bool mission = false;  // a campaign mission, else a skirmish
    int number = 1;        // the skirmish map 1..12 or the mission 1..8
    std::string players = "HCNN";
    std::string teams = "----";
    int fog = 1;
    int difficulty = 1;
    RandomMapOptions randomMap;
};

// Where in its step the battle opened, so that a replay opens it at the same point.
enum class StartPhase { Input, Timers, Tweens, FrameListeners };

struct RecordEntry {
    enum class Kind { Event, HandOver, End };
    std::int64_t step = 0;
    Kind kind = Kind::Event;
    std::string event;   // Event: the event line
    int round = 0;       // HandOver
    Colour colour = Colour::None;  // HandOver
    std::string hash;    // HandOver, End
};


struct BattleRecord {
    int format = kRecordFormat;
    std::string gameVersion;
    BattleSettings settings;
    tv::Random::Words random{};
    std::int64_t startStep = 0;
    StartPhase startPhase = StartPhase::Input;
    std::vector<RecordEntry> entries;

    bool finished() const { return !entries.empty() && entries.back().kind == RecordEntry::Kind::End; }
    int handOvers() const;
    std::int64_t lastStep() const { return entries.empty() ? startStep : entries.back().step; }
};

std::string headerText(const BattleRecord& r);
// The record's whole text: header, entries and the check line.
std::string recordText(const BattleRecord& r);
// The check line of a text (header and entries).
std::string checkLine(const std::string& body);

// Why a record can't be used, in a few plain words: as the player reads it, and in English for
// the debug console.
struct RecordProblem {
    std::string shown, english;
};
RecordProblem recordProblem(const char* text, std::initializer_list<std::string> values = {});

struct ParsedRecord {
    std::optional<BattleRecord> record;
    std::string error;           // shown to the player; empty when the record can be used
    std::string errorInEnglish;  // the same for the console
    void fail(const RecordProblem& p) {
        error = p.shown;
        errorInEnglish = p.english;
    }
};
ParsedRecord parseRecord(const std::string& text);

}  // namespace tarvoss
