// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer colour in turn, played by the Standard computer or by the Veteran: the battle
// reaches both through these two, by the game's hooks.
#include "ai/ComputerBuy.h"
#include "ai/ComputerMove.h"
#include "ai/ComputerShoot.h"

namespace tarvoss {

struct Game;

// At the turn's start: the Veteran buys and plans; the Standard computer buys when it has a
// live base.
void beginComputerTurn(Game& g);
// The next shot or move of the chain, until the turn ends.
void nextComputerAction(Game& g);

}  // namespace tarvoss
