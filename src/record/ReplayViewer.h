// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching a record: the battle plays at 1x, 2x, 4x or 8x, or stands paused (buttons at the
// top right, or the keys space, 1, 2, 4 and 8), the fog as the players saw it or off (FOG, f),
// computer turns are shown on the battlefield, and the statistics screen follows the end.
#include "battle/model/BattleRecord.h"

namespace tarvoss {

struct Game;

void watchReplay(Game& g, const BattleRecord& record);
// Verifies a record headless: 0 when every hash matches, 1 at the first mismatch (named on err).
int verifyReplay(Game& g, const BattleRecord& record, std::string* report);

}  // namespace tarvoss
