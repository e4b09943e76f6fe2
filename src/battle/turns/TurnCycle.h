// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns pass Red -> Blue -> Yellow -> Green -> Red. A human's turn begins behind a cover the
// next player taps away; a computer's turn runs by itself behind the same cover. The end of
// Green's turn closes the round: interest, wreck clearing, strength record, ore harvest.
#include <string>
#include <string_view>

#include "platform/Input.h"

namespace tarvoss {

struct Game;

// Ends the turn of WhoseTurn and hands the turn on. When every colour is out, the battle
// ends as a draw instead.
void endTurn(Game& g);
void endTurn2(Game& g);  // the hand-over to a human: the cover with the colour's big symbol
void endTurn3(Game& g);  // the human takes the turn: the cover goes, the handlers come
bool onKeyEvent_EndTurn(Game& g, const tv::KeyEvent& ev);  // keys while the hand-over cover is up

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

// The round's closing steps, run by endTurn when Green's turn ends.
void payInterest(Game& g);       // every colour's money times 1.05, rounded down
void recordStrength(Game& g);    // trend at position turnsPlayed: the live hit points of each colour
void harvestOre(Game& g);        // each live truck within 150 px of a deposit takes 100 for its owner
int withInterest(int money);     // floor(1.05 * money)

// The next colour in turn order after the given one.
std::string nextColour(std::string_view colour);
// Somebody still plays: a colour whose player is "Human" or "Computer".
bool anyonePlays(const Game& g);

// The cover between turns, with the big symbol of the colour in turn on it.
void showTurnCover(Game& g);
// Has the cover's picture decoded with the battle's first frame, not at the first hand-over.
void prepareTurnCover(Game& g);
void removeTurnCover(Game& g);  // the cover, the big symbol and a computer's progress text

}  // namespace tarvoss
