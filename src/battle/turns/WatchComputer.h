// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching the computer: with "Computer turns: shown" and exactly one human colour (no secret
// to keep between people), a computer's turn plays on the battlefield instead of behind its
// cover. Only the picture differs: the cover is still there but not drawn, the human's fog is
// drawn over the battle's own, and the camera follows the unit that acts. Enter skips to the
// end of the turn, S switches between real speed and twice that.
#include <string>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;

// This computer turn is to be shown: the option is on and one colour alone is human.
bool wantsComputerTurnShown(const Game& g);
// Shows the computer turn now running on the battlefield as the onlooker's side sees it,
// with a "Blue is playing" caption. Anything that plays a computer turn may call it.
void watchComputerTurn(Game& g, Colour onlooker);
// Once a frame while watched: the onlooker's fog drawn, the camera on the acting unit.
void updateComputerWatch(Game& g);
// The watched turn is over: the battle is drawn as it is again.
void endComputerWatch(Game& g);
bool computerTurnWatched(const Game& g);
// Game steps per rendered frame the window should run: computerSpeed behind a cover, 1 or 2
// for a watched turn (many when skipping), online the steps another screen's player is ahead
// (up to a second's worth), 1 otherwise.
int stepsPerFrameWanted(const Game& g, int computerSpeed);

}  // namespace tarvoss
