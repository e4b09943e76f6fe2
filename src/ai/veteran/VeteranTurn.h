// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Veteran's turn behind the computer's cover. It plays with a human's hands: every move is
// a drag from the unit in move mode and every shot a drag in fire mode, fed to the same touch
// handlers a player's finger reaches, so the same limits, forces, ranges, scatter and counts
// apply. The turn alternates: fire every shot worth firing, then move one unit one move, and
// fire again; when no unit has a move worth making the turn ends.
#include "ai/veteran/FireChoice.h"
#include "ai/veteran/MoveChoice.h"

namespace tarvoss {

struct Game;

// The colour in turn is played by the Veteran.
bool veteranPlays(const Game& g);

// Buys, then starts the chain of actions after the usual first pause.
void veteranTurn(Game& g);
// One step of the chain: a shot, a move, or the end of the turn.
void veteranStep(Game& g);

// The next decision, without acting on it: a shot if one is worth firing, else the next move.
struct VeteranDecision {
    ShotPlan shot;
    Unit* mover = nullptr;
    MovePlan move;
};
VeteranDecision nextDecision(Game& g);

}  // namespace tarvoss
