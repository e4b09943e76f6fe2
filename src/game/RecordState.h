// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game keeps of the battle's record while it runs, and what a replay checks it against.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Documents.h"
#include "platform/Input.h"
#include "battle/model/BattleRecord.h"

namespace tarvoss {

class ReplaySession;

enum class RecordMode {
    Off,       // no battle, or one that is not kept (a simulation)
    Live,      // a battle being played: kept, and saved at every hand-over
    Resuming,  // a kept battle played again up to where it was left: kept, not saved yet
    Watching,  // a replay being watched or verified: nothing kept
};

struct HashMismatch {
    std::int64_t step = 0;
    std::string recorded, replayed;  // replayed is "none" when nothing came where the record had something
};

// A record file as it was last read, and what parsing it gave.
struct KnownRecord {
    tv::FileStamp stamp;  // the file's when it was read
    ParsedRecord parsed;
};

struct RecordState {
    bool keepBattles = true;  // false: battles opened from now on are not kept (a simulation)
    RecordMode mode = RecordMode::Off;
    bool battleOpen = false;  // between the battle's opening and its end
    // The battle is played over a game's stream. Its record is sent to the others and kept as a
    // replay at its end, but never as the local unfinished battle: CONTINUE would play it on
    // alone, and the local battle left unfinished stays where it is.
    bool online = false;
    BattleRecord record;      // the battle's header fields, while it is kept; its entries are in the text
    std::string body;         // its text so far, without the check line
    std::int64_t bodyStep = 0;  // the step of the body's last line: the next line counts from it
    // Pointer events (touches, wheel) since the text was last brought up to date: they
    // are written out at the next hand-over, key or save, so one costs the frame it arrives in
    // next to nothing.
    struct PendingEvent {
        std::int64_t step;
        tv::InputEvent event;
    };
    std::vector<PendingEvent> pending;
    // Hears every entry as it is noted (an event with its line, a hand-over, the end): an
    // online battle sends them to the other players from here.
    std::function<void(const RecordEntry&)> onEntry;

    // A replay: the hand-overs and the end it must meet, in order, and how many it has met.
    std::vector<RecordEntry> expected;
    std::size_t met = 0;
    std::optional<HashMismatch> mismatch;
    std::optional<HashMismatch> firstMismatch;  // what stopped the last resume early
    std::shared_ptr<tv::Group> mismatchDialog;  // asks whether to play on from there
    tv::ListenerId mismatchKeys = 0;
    bool quiet = false;  // no sounds while a battle is played again behind a cover

    std::shared_ptr<ReplaySession> session;  // the resume or replay running between frames
    std::optional<BattleRecord> lastBattle;  // the battle just ended or watched, for the statistics' replay
    // The unfinished battle's record as last read: the main menu, CONTINUE and the opening of a
    // new battle each look at it, and the same file is read and parsed only once: it is read
    // again when the file's stamp changes (a save renames a fresh file over it).
    std::shared_ptr<const KnownRecord> unfinished;
    bool watchedBattle = false;  // the battle on the screen is a replay: it unlocks nothing
};

// A kept battle resumed or a replay watched: the record drives the battle, not the players.
inline bool playingBack(const RecordState& r) {
    return r.mode == RecordMode::Resuming || r.mode == RecordMode::Watching;
}

}  // namespace tarvoss
