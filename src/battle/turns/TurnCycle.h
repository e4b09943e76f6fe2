// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns pass Red -> Blue -> Yellow -> Green -> Red. A human's turn begins behind a cover the
// next player taps away; a computer's turn runs by itself behind the same cover. The end of
// Green's turn closes the round: interest, wreck clearing, strength record, ore harvest.
#include <string>
#include <string_view>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;

// Ends the turn of WhoseTurn and hands the turn on. When every colour is out, the battle
// ends as a draw instead.
void endTurn(Game& g);

// The next colour in turn order after the given one.
Colour nextColour(Colour colour);
// Somebody still plays: a colour whose player is "Human" or "Computer".
bool anyonePlays(const Game& g);

}  // namespace tarvoss
