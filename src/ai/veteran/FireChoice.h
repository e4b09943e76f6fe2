// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Veteran's choice of the next shot: every unit that can fire, every target its side
// sees, the shell's slide worked out from its physics, the scatter sampled over its whole
// spread, and what the shell would meet first on the way. A shot is worth what it is expected
// to do: damage to the enemy by the value of what it looks like, more when it destroys it
// (focus fire), the reward, and a heavy loss for any friend in the way or in the blast.
#include <vector>

#include "ai/veteran/LineOfFire.h"
#include "ai/veteran/VeteranView.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

struct ShotPlan {
    Unit* shooter = nullptr;
    tv::Vec2 release;  // where the finger is lifted, in world pixels
    double value = 0;  // expected worth; below kWorthFiring the shot is not taken
    int targetId = 0;
};

constexpr double kWorthFiring = 30;
// A kamikaze goes up only where its blast is worth this much more than the kamikaze itself.
constexpr double kDetonationMargin = 300;

// The best shot of the colour in turn, or one with no shooter when none is worth firing.
ShotPlan bestShot(Game& g, const BattleView& view);

// The units, trees and rocks a shell may strike, seen from the colour in turn.
std::vector<Obstacle> shellObstacles(Game& g, const BattleView& view, const Unit& shooter);

// The gun shot of `shooter` at a point: the release that lands the shell a little past it,
// and its expected worth; no shooter in the plan when it is out of reach.
ShotPlan gunShotAt(Game& g, const BattleView& view, Unit& shooter, const SeenEnemy& target,
                   const std::vector<Obstacle>& obstacles);
// The same as if the shooter stood at `from` (where a move would take it).
ShotPlan gunShotFrom(Game& g, const BattleView& view, Unit& shooter, tv::Vec2 from, const SeenEnemy& target,
                     const std::vector<Obstacle>& obstacles);
// What a kamikaze's blast at `at` would be worth to its side, less the kamikaze itself.
double detonationWorthAt(const BattleView& view, const Unit& kamikaze, tv::Vec2 at);
// The best shot the unit would have from `from`, of any of its weapons; 0 when none.
double bestShotValueFrom(Game& g, const BattleView& view, Unit& shooter, tv::Vec2 from,
                         const std::vector<Obstacle>& obstacles);

}  // namespace tarvoss
