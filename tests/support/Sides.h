// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who plays which colour, written as the command line writes it, and a skirmish opened with it.
#include <string_view>

#include "game/Game.h"

namespace testing_support {

// One letter per colour, Red Blue Yellow Green: H a human, C the standard computer, V the
// Veteran; any other letter, or none, leaves the colour out.
void setPlayers(tarvoss::Game& g, std::string_view letters);
// As the setup screen's Start opens one: the menu closed, the players, the fog, the map.
void openSkirmish(tarvoss::Game& g, int map, std::string_view players, int fog = 1);

}  // namespace testing_support
