// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kamikaze goes up with its blast; a mobile tower deploys.
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

// The kamikaze's blast: full damage to every unit within the inner half size on both axes,
// a glancing blow within the outer; a unit of another colour left standing pays its side.
constexpr float kDetonationInnerHalf = 130;
constexpr float kDetonationOuterHalf = 210;
constexpr int kDetonationInnerReward = 100;
constexpr int kDetonationOuterReward = 50;

// The first touch of an own unit in fire mode: a kamikaze with a shot left detonates (its
// crater where the world was touched), a mobile tower deploys; either way fire mode ends.
void detonateOrDeploy(Game& g, Unit& u, tv::Vec2 touched);

}  // namespace tarvoss
