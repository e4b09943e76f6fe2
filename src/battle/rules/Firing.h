// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A human fires by dragging from a unit in fire mode: a projectile toward the scattered aim
// point, judged on its first contact.
#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct Unit;

// Touch handler of a gun unit in fire mode (acts on the colour in turn while armed is 1).
bool tankShoot(Game& g, Unit& u, const tv::TouchEvent& ev);
// Area fire of missile and artillery units, the anti-air units and the air gunner.
bool tankShoot2(Game& g, Unit& u, const tv::TouchEvent& ev);
// The kamikaze's detonation and the towers' deployment: acts on the first touch event.
bool tankShoot3(Game& g, Unit& u, const tv::TouchEvent& ev);

// Which fire handler a unit of this type gets in fire mode.
enum class FireKind { Gun, Area, Detonate };
FireKind fireKindOf(const Unit& u);

// Promotes the unit when its experience has reached 3 x shotsreset (see HitRule.h); the
// effects pass runs it over every unit.
void levelUpCheck(Game& g, Unit& shooter);

}  // namespace tarvoss
