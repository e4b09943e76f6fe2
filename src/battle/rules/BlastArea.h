// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A blast strikes every unit whose centre lies in a box around a point, bounds included:
// rockets, missiles, anti-air fire, the death head and the kamikaze (and the computer's area
// shots, which weigh the same boxes differently).
#include <string>
#include <vector>

#include "battle/model/Colour.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

struct BlastBox {
    tv::Vec2 centre;
    float halfWidth = 0;   // struck when |x - centre x| <= halfWidth
    float halfHeight = 0;  // and |y - centre y| <= halfHeight
};
bool insideBox(const Unit& u, const BlastBox& box);

enum class BlastTargets {
    Any,     // every type, bases, walls and wrecks included
    Ground,  // all but the air gunner (Tank17), which flies above it
    Air,     // the air gunner only
};

enum class BlastDamage {
    Full,      // the shooter's damage, plus its critical one time in ten
    Glancing,  // the shooter's damage less 2, never critical (the edge of a big blast)
};
constexpr int kGlancingLess = 2;

// What a blast does to each unit it strikes, and what its side gains for that.
struct BlastRule {
    BlastTargets targets = BlastTargets::Any;
    BlastDamage damage = BlastDamage::Full;
    bool spareShooter = false;  // the shooter is not struck even inside the box
    bool experience = false;    // the shooter gains 1 XP for every live unit struck
    int survivorReward = 0;     // paid to the side for every unit of another colour left alive
};

// Strikes every unit in the box, in list order, by the rule: experience for a live unit,
// the damage, the reward when it survives, and the kill credit to side when it falls. Units
// already struck by an inner box of the same blast are passed over (pass the inner result as
// struckBefore to make a ring). Spent tower records ("_done") take no part in the battle and
// are never struck. Returns the units struck.
std::vector<Unit*> applyBlast(Game& g, Unit& shooter, const BlastBox& box, const BlastRule& rule,
                              Colour side, const std::vector<Unit*>& struckBefore = {});

}  // namespace tarvoss
