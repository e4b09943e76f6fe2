// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Leaving a battle: the battle screen taken down, the world layer kept for the statistics.

namespace tarvoss {

struct Game;

// Tears the battle screen down: cancels the turn's timers, detaches every handler the turn
// engine attached (human set, hand-over, computer turn, camera drag, quit control), removes
// the covers, the victory display, the status bar and the hints. The world layer stays for
// the statistics screen.
void leaveBattle(Game& g);
// Detaches every handler of the battle screen without removing any display object.
void detachBattleHandlers(Game& g);
// leaveBattle without the hints: what the opening clears of an earlier battle.
void clearBattleScreen(Game& g);

}  // namespace tarvoss
