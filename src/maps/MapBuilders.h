// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twenty map builders. Each runs right after the battle reset: it lays the world layer,
// the ground, terrain, ore and the starting forces, and sets money, deployment points,
// worldLimits and Map. None of them builds the status bar or starts a turn.
#include <string>

namespace tarvoss {

struct Game;

void Level01(Game& g);
void Level02(Game& g);
void Level03(Game& g);
void Level04(Game& g);
void Level05(Game& g);
void Level06(Game& g);
void Level07(Game& g);  // the random map, from the random map options
void Level08(Game& g);
void Level09(Game& g);
void Battle01(Game& g);
void Battle02(Game& g);
void Battle03(Game& g);
void Campaign01(Game& g);
void Campaign02(Game& g);
void Campaign03(Game& g);
void Campaign04(Game& g);
void Campaign05(Game& g);
void Campaign06(Game& g);
void Campaign07(Game& g);
void Campaign08(Game& g);

}  // namespace tarvoss
