// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// A computer colour with a live base buys its units.
void computerBuy(Game& g);

}  // namespace tarvoss
