// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resuming the battle left unfinished: played again behind a cover with a progress bar up to
// the hand-over of the turn that was in progress, which is then shown. A turn left half
// played is played again from its start.
#include <memory>
#include <string>

#include "platform/Translation.h"
#include "battle/model/BattleRecord.h"
#include "game/RecordState.h"

namespace tarvoss {

struct Game;

struct UnfinishedBattle {
    bool exists = false;
    const BattleRecord* record = nullptr;  // when it can be resumed: kept by `read`
    std::string error;                     // why not, as one line for the menu and the command line
    std::string errorInEnglish;            // the same for the console
    std::shared_ptr<const KnownRecord> read;
};
// Reads the record (parsed once while its text stays the same).
UnfinishedBattle unfinishedBattle(Game& g);

// Begins the resume (it runs between the frames that follow); false with the line when the
// record can't be resumed.
bool resumeBattle(Game& g, std::string* error);

// Throws the battle on the screen away without a word to its record: the one saved stays as
// it was.
void discardBattle(Game& g);

// The line shown when a resume stopped early because the record's hashes stopped matching.
std::string mismatchMessage(const Game& g, tv::Wording wording);

}  // namespace tarvoss
