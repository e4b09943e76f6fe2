// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

void gameSetup(Game& g);         // the skirmish setup screen

}  // namespace tarvoss
