// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random map's options screen, shown before map 7 is built.

namespace tarvoss {

struct Game;

void randomMapOptions(Game& g);

}  // namespace tarvoss
