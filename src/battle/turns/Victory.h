// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a battle: a check on every frame for a single colour or a single alliance left,
// the winner's display and quit control.
#include <string>

namespace tarvoss {

struct Game;

// Per frame: counts the live units (walls not counted, bases counted) by colour and by
// alliance, puts colours without units out of the game, and on a victory shows the winner.
void toggleWin(Game& g);
void countLiveUnits(Game& g);  // RedUnits ... GreenUnits, TeamAUnits, TeamBUnits, TeamCUnits
// The winner's emblem by the counters as last counted ("RedSymbolBig.png" ... "TeamBText.png"),
// or empty while no side has won.
std::string winnerEmblem(const Game& g);

void gameEndStats(Game& g);     // the quit control after a victory or a draw
void endBattleAsDraw(Game& g);  // nobody is left to take the turn: the end without a winner
// The statistics screen is built later: until then the end of a battle returns to the main
// menu (leaveBattle, the world layer taken down, mainMenu).
void showBattleResults(Game& g);

}  // namespace tarvoss
