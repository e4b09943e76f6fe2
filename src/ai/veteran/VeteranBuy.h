// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Veteran's purchases at the start of its turn, made as a human makes them: one unit at a
// time at the colour's deployment point, at the buy menu's prices, with no money but its own.
// It keeps enough trucks on the ore that is left (saving for the next one rather than spend
// on a rhino), answers the air gunners it has seen with anti-air tanks, sets a tower before a
// threatened base and three when outnumbered, keeps a repair tank with a growing army, buys a
// kamikaze or two against a crowd, and fighters that counter what it has seen of the enemy.
// Only the rows of the buy menu the battle lets a player reach are bought from.
#include <vector>

#include "ai/veteran/VeteranView.h"

namespace tarvoss {

struct Game;

// The types to buy now, in order (each affordable at the time it is bought).
std::vector<UnitType> planPurchases(Game& g, const BattleView& view, int money);
void veteranBuy(Game& g);

}  // namespace tarvoss
