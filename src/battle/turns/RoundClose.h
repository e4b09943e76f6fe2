// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round closes when Green's turn ends: interest, the strength record, the ore harvest.

namespace tarvoss {

struct Game;

// The round's closing steps, run by endTurn when Green's turn ends.
void payInterest(Game& g);       // every colour's money times 1.05, rounded down
void recordStrength(Game& g);    // trend at position turnsPlayed: the live hit points of each colour
void harvestOre(Game& g);        // each live truck within 150 px of a deposit takes 100 for its owner
int withInterest(int money);     // floor(1.05 * money)

}  // namespace tarvoss
