// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver reports of a running game: the state as one JSON object, a hash of it,
// and look-ups of objects by name.
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

std::string dumpState(Game& g);
// A hash of the game state: units, terrain, money, turn, the clock and the random source.
std::string stateHash(Game& g);

// The topmost shown object with that name, preferring one that takes taps or touches.
tv::DisplayObject* findShownObject(Game& g, const std::string& name);

}  // namespace tarvoss
