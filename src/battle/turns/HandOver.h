// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hand-over between turns: the cover with the big symbol of the colour in turn, which the
// next player taps away.
#include "platform/Input.h"

namespace tarvoss {

struct Game;

void endTurn2(Game& g);  // the hand-over to a human: the cover with the colour's big symbol
void endTurn3(Game& g);  // the human takes the turn: the cover goes, the handlers come
bool onKeyEvent_EndTurn(Game& g, const tv::KeyEvent& ev);  // keys while the hand-over cover is up

// The cover between turns, with the big symbol of the colour in turn on it.
void showTurnCover(Game& g);
void removeTurnCover(Game& g);  // the cover, the big symbol and a computer's progress text

}  // namespace tarvoss
