// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the battle's own data code works with: the platform services and the battle state. The
// game context is built on it, so every handler that has the game passes it where this is
// asked for, and the model never sees the rest of the game.
#include <string>

#include "battle/model/BattleState.h"
#include "platform/Platform.h"

namespace tarvoss {

struct BattleContext {
    explicit BattleContext(tv::Platform& platform) : pf(platform) {}

    tv::Platform& pf;
    BattleState battle;

    void print(const std::string& line) { pf.console.print(line); }
    int random(int lo, int hi) { return pf.random.range(lo, hi); }
};

}  // namespace tarvoss
