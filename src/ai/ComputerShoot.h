// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// Fires one shot, then calls itself again, or moves.
void computerShoot(Game& g);

}  // namespace tarvoss
