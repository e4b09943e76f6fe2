// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-game menu's mute of the sound effects: a volume of 0 in memory only. The saved volume
// is never touched by it, and the options screen ends it, so that what the player steps there
// is the saved volume and not the silence.

namespace tarvoss {

struct Game;

void muteEffects(Game& g);    // fxVol 0 on channels 1 and 2 until unmuted
void unmuteEffects(Game& g);  // back to the saved volume, read as at start-up ("-99" gives 1)

}  // namespace tarvoss
