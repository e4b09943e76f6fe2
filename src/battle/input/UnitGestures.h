// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The touch handlers of a unit: moving it in move mode, firing it in fire mode. They act on
// a unit of the colour in turn in the matching mode and then report the touch as handled;
// otherwise they leave it to what lies below.
#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct Unit;

// One push whose strength follows the drag and the unit's move power.
bool tankMove(Game& g, Unit& u, const tv::TouchEvent& ev);
// The air gunner (Tank17) glides instead, up to a capped distance.
bool tankMove2(Game& g, Unit& u, const tv::TouchEvent& ev);
// A gun unit: a shell toward the scattered release point, one shell at a time.
bool tankShoot(Game& g, Unit& u, const tv::TouchEvent& ev);
// Area fire of missile and artillery units, the anti-air units and the air gunner.
bool tankShoot2(Game& g, Unit& u, const tv::TouchEvent& ev);
// The kamikaze's detonation and the towers' deployment: acts on the first touch event.
bool tankShoot3(Game& g, Unit& u, const tv::TouchEvent& ev);

}  // namespace tarvoss
