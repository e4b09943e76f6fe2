// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"

#include "screens/Screens.h"

namespace tarvoss {

Game::Game(tv::Platform& platform) : pf(platform), screens(std::make_unique<Screens>()) {}

Game::~Game() = default;

}  // namespace tarvoss
