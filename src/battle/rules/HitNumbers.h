// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hit feedback: each change of a unit's lives rises over it as a short number ("-1", "+1" for
// a repair), a kill as "DESTROYED" and a level-up as "LEVEL 2". Only what the onlooker sees
// gets one. They are pictures alone: no rule, timer or random draw of the battle is touched.
#include <string>

#include "platform/Translation.h"

namespace tarvoss {

struct Game;
struct Unit;

// Once a frame: compares every unit with the last frame and shows what changed.
void updateHitNumbers(Game& g);
// The level a unit has reached: 1, and one more for each level-up.
int unitLevel(const Unit& u);
// What a change from (lives, livesinitial) to the unit's present values shows, or ""; in
// English unless worded by tv::tr.
std::string hitFeedback(int livesBefore, int livesInitialBefore, const Unit& now, tv::Wording say = tv::asWritten);

}  // namespace tarvoss
