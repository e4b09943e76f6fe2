// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"

namespace tarvoss {

Game::Game(tv::Platform& platform) : BattleContext(platform) {}

Game::~Game() = default;

}  // namespace tarvoss
