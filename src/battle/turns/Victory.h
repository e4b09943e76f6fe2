// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a battle: a check on every frame for a single colour or a single alliance left,
// the winner's display and quit control, the clearing of wrecks at the end of every round,
// and the teardown of the battle screen.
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

// At the end of every round: each destroyed record but a base counts one more round and is
// shown fully; from its third it is moved off the map (x = -1000).
void removeDeadTanks(Game& g);

// Tears the battle screen down: cancels the turn's timers, detaches every handler the turn
// engine attached (human set, hand-over, computer turn, camera drag, quit control), removes
// the covers, the victory display, the status bar and the hints. The world layer stays for
// the statistics screen.
void leaveBattle(Game& g);
// Detaches every handler of the battle screen without removing any display object.
void detachBattleHandlers(Game& g);
// leaveBattle without the hints: what the opening clears of an earlier battle.
void clearBattleScreen(Game& g);

}  // namespace tarvoss
