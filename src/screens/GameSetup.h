// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

namespace tarvoss {

struct Game;

void gameSetup(Game& g);         // the skirmish setup screen
// The same screen for a game created in the lobby: a colour's kind also takes "Online", the
// random map's options are the ones chosen last, and Start and Back go back to the lobby
// (Start with g.battle holding the choices).
void onlineGameSetup(Game& g, std::function<void(Game&)> start, std::function<void(Game&)> back);

}  // namespace tarvoss
