// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wrecks: how long a destroyed unit stays on the field before it is taken off the map.

namespace tarvoss {

struct Game;

// At the end of every round: each destroyed record but a base counts one more round and is
// shown fully; from its third it is moved off the map (x = -1000).
void removeDeadTanks(Game& g);

}  // namespace tarvoss
