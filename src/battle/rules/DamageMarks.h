// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of damage on the battlefield: smoke over a damaged unit, flames over a wreck, the
// cracks and rubble of a wall; they follow their units on every frame.

namespace tarvoss {

struct Game;

void tankSmoke(Game& g);        // the effects pass after every hit, blast and deployment
void updateTankSmoke(Game& g);  // per frame: effects follow their units, units nudged back inside

}  // namespace tarvoss
