// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a hit does: damage (a negative damage repairs), the critical hit, the reward, the
// shooter's experience and the kill credit. Every weapon of a human player uses these pieces.
#include <string>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;
struct Unit;

constexpr int kHitReward = 50;
constexpr int kCriticalChance = 10;  // out of 100

// A direct hit of shooter on target, in this order: the reward to the shooter's side for a
// live unit of another colour, one experience for any live unit, the damage with its chance
// of a critical, the kill credit, and the cap of a repair at the target's full hit points.
void applyHitRule(Game& g, Unit& shooter, Unit& target);

// The pieces, for weapons whose rules differ in order or in what they pay.
int rollDamage(Game& g, const Unit& shooter);  // damage, plus critical one time in ten
void earnReward(Game& g, Colour side, int credits);
void gainExperience(Game& g, Unit& shooter);  // XP + 1, printed as "t.XP = "
void creditKill(Unit& target, Colour side);  // a first destruction is credited
void capRepair(Unit& target);  // a repair stops at full hit points and revives the unit

// The level-up of one unit: every 3 x shotsreset experience (then 3 x shotsreset + 2 more)
// it gains a hit point, damage, vision and range, and pushes 1.2 times as hard.
bool canLevelUp(const Unit& u);
// Promotes the unit when its experience has reached that; the effects pass runs it over every unit.
void levelUpCheck(Game& g, Unit& shooter);

}  // namespace tarvoss
