// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"

namespace tarvoss {

// Handles keep only weak pointers to this owner, so its life ends with the game's.
Game::Game(tv::Platform& platform)
    : BattleContext(platform), listenerOwner(std::make_shared<ListenerOwner>(ListenerOwner{*this})) {}

Game::~Game() = default;

}  // namespace tarvoss
