// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A computer colour's turn behind its cover, or shown on the battlefield.

namespace tarvoss {

struct Game;

void computersTurn(Game& g);  // starts the turn of a computer colour
// The zoom now in force becomes the one a computer's turn gives back to the humans at its end.
void keepHumanZoom(Game& g);
// After the opening delay the computer fires, which leads on to its movement.
void startComputerActions(Game& g);
// A computer's turn is running behind its cover: nobody sees the battlefield, so the clock
// may run faster than real time.
bool computerCoverUp(const Game& g);
// Shows a computer's turn on the battlefield instead of behind its cover: the cover stays in
// place, only not drawn, so the turn runs exactly as it would behind it. A replay calls it
// on every frame of a computer's turn; it changes nothing but the picture.
void showComputerTurnOnField(Game& g);
// How the cover's parts (cover, symbol, progress figure) are drawn: 0 not at all, -1 as their
// own alpha says. They stay in place either way, for the turn's own logic.
void drawComputerCover(Game& g, float drawnAlpha);
// The computer's end of turn, in order: cover down, its handlers off, the human's zoom back,
// the human-turn set attached for the computer's colour (the next hand-over detaches it), endTurn.
void endComputerTurn(Game& g);
// Shows movePctTxt as movePct / totalMoves x 100, rounded, followed by "%".
void showComputerProgress(Game& g);

}  // namespace tarvoss
