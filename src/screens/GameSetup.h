// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

void gameSetup(Game& g);         // the skirmish setup screen
void randomMapOptions(Game& g);  // the random map's options, before map 7 is built

}  // namespace tarvoss
