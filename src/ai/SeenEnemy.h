// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's notion of an enemy it may act on: a unit record of another colour and of
// another side (a colour without alliance has "X" for its key, which no unit carries), alive,
// and seen by the colour in turn's side (alpha above 0). Bases are never hidden, walls count.
namespace tarvoss {

struct Game;
struct Unit;

bool isSeenEnemy(const Game& g, const Unit& u);

}  // namespace tarvoss
