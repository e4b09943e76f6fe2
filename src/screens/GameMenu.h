// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

void gameMenu(Game& g);  // the in-game menu over a paused battle

}  // namespace tarvoss
