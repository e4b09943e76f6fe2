// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a battle: the reset, the map, the status bar, the selection marker, the first fog
// of war, the first turn (Red's), the camera on the first unit and the zoom at 0.75.
#include "battle/input/StatusBar.h"
#include "battle/model/BattleRecord.h"

namespace tarvoss {

struct Game;

// A skirmish on the map mapSelected (1..12), with the players, alliances, fog and difficulty
// already set. A map number that does not exist opens nothing.
void addGameScreen(Game& g);
// Every way into a battle starts here, before the map is built: whatever an earlier battle
// still has attached is detached (and counted off) while its objects still exist, the new
// battle's record begins with its settings, then the battle state is reset.
// The settings of the skirmish about to be opened, as its record keeps them.
BattleSettings skirmishSettings(const Game& g);
void beginNewBattle(Game& g, const BattleSettings& settings);
// Everything after the map is built, shared with the campaign's start: status bar, marker,
// fog of war, first turn, camera, zoom.
void openBattle(Game& g);

}  // namespace tarvoss
