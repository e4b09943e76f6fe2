// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every one-shot timer started during a turn is kept in myTimers, so that the end of the turn
// (or leaving the battle) can cancel them all.
#include <functional>

#include "platform/Clock.h"

namespace tarvoss {

struct Game;

tv::TimerId turnTimer(Game& g, double delayMs, std::function<void()> fn);
void cancelTurnTimers(Game& g);  // cancels all, empties myTimers, myTimersN back to 1

}  // namespace tarvoss
