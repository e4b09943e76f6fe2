// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Leaving the game from the desktop: Escape on the main menu asks "Quit Tarvoss?"; Ctrl+Q and
// the window's close button quit from any screen, asking first in a battle. Yes ends the run
// at once; every saved value was already written when it changed.
#include <memory>

#include "game/QuitPromptState.h"

namespace tarvoss {

struct Game;

// The listener for the keys that work on every screen; attached once at start-up, under every
// screen's own keys, which let "quit" through.
void attachAppKeys(Game& g);
void askToQuit(Game& g);
void closeQuitPrompt(Game& g);
// A record began or ended being played again: a question asked in it goes, unless a resume
// has just caught up with the battle, whose player it then asks.
void settleReplayedQuestion(Game& g);
// A battle is on the screen (also under its menus): leaving it then is asked first.
bool inBattle(const Game& g);

}  // namespace tarvoss
