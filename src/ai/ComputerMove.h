// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// Moves one unit by one move, or ends the turn.
void computerMove(Game& g);

}  // namespace tarvoss
