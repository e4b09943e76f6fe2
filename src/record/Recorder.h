// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping the battle in progress: the battle calls these at its opening, at every hand-over
// and at its end; the record is saved at every hand-over and when the program closes.
#include <string>

#include "battle/model/BattleRecord.h"

namespace tarvoss {

struct Game;

// The skirmish as it is set up now (map, players, alliances, fog, difficulty, random map).
BattleSettings missionSettings(int mission, bool veteranEnemies);

// Called first thing when a battle opens, before anything of it is built or drawn.
void recordBattleStart(Game& g, const BattleSettings& settings);
// A colour has been handed the turn (its cover is up, or the computer has begun).
void recordHandOver(Game& g);
// A victory or a draw has been declared.
void recordBattleEnd(Game& g);
// The battle screen is being left; a battle ended from the in-game menu ends here.
void recordBattleLeft(Game& g);
// The program is closing: the battle in progress, if any, is saved as it stands. The window's
// close and the end of a headless run call this.
void saveBattleOnClose(Game& g);
// The whole text of the record being kept, as a save would write it now.
std::string recordTextNow(Game& g);

}  // namespace tarvoss
