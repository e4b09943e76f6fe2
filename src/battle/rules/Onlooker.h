// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whose eyes the battlefield is shown through: the human in turn, or the one human watching a
// computer's turn. Nobody looks while a cover is up, so nothing is shown then.
#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;
struct Unit;

// The onlooker's colour, or None when the battlefield is hidden.
Colour onlooker(const Game& g);
// The onlooker sees the unit now (its own, or within sight under the fog).
bool onlookerSees(const Game& g, const Unit& u);
// The one colour a person plays, when exactly one does; None otherwise.
Colour loneHuman(const Game& g);

}  // namespace tarvoss
