// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Game.h"

#include "app/Screens.h"

namespace tarvoss {

// Constructs and destroys the game where Screens is complete, as std::unique_ptr needs.
Game::Game(tv::Platform& platform) : pf(platform), screens(std::make_unique<Screens>()) {}

Game::~Game() = default;

}  // namespace tarvoss
