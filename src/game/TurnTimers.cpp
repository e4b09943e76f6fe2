// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/TurnTimers.h"

#include "game/Game.h"

namespace tarvoss {

// Starts one-shot timers on the game clock and notes their ids in the battle state, so that one
// call can cancel them together. myTimersN stays one above the number of ids held: 3 after two
// timers, 1 after a cancel.
tv::TimerId turnTimer(Game& g, double delayMs, std::function<void()> fn) {
    BattleState& b = g.battle;
    tv::TimerId id = g.pf.clock.performWithDelay(delayMs, std::move(fn));
    b.myTimers.append(id);  // at position myTimersN
    b.myTimersN = b.myTimers.size() + 1;
    return id;
}

void cancelTurnTimers(Game& g) {
    BattleState& b = g.battle;
    // Nothing here takes an id out when its timer fires, so cancel is also called for timers that
    // have already run.
    for (tv::TimerId id : b.myTimers) g.pf.clock.cancel(id);
    b.myTimers.clear();
    b.myTimersN = 1;
}

}  // namespace tarvoss
