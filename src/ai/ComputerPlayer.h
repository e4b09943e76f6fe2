// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

void computerBuy(Game& g);    // a computer colour with a live base buys its units
void computerShoot(Game& g);  // fires one shot, then calls itself again, or moves
void computerMove(Game& g);   // moves one unit by one move, or ends the turn

}  // namespace tarvoss
