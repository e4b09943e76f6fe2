// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rockets, missiles, anti-air fire, the death head and the air gunner's guns: no shell flies,
// the shot lands at once near the aim point and strikes every unit in a box around it. The
// boxes are the same for a human's shot and the computer's; AreaPolicy says where the
// computer's is judged otherwise.
#include <optional>

#include "battle/rules/BlastArea.h"
#include "battle/rules/Effects.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

// An aim offset up to this far per axis is taken as it is (beyond it, it is capped).
constexpr float kAreaReachThreshold = 700;
// A human's area shot lands up to this far off the aim point, per axis.
constexpr int kAreaScatter = 30;

enum class AreaShot { Rockets, DeathHead, AirGuns, AntiAir };

// The anti-air units and the air gunner strike where they aim; the others where the scatter
// takes the blast.
enum class LandsOn { AimPoint, BlastCentre };

// Where an area shot lands, what it leaves and whom its boxes strike.
struct BlastShape {
    LandsOn landsOn;
    std::optional<CraterSize> crater;
    BlastTargets targets;
    float halfWidth, halfHeight;
    float ringHalf = 0;  // the death head's outer ring, glancing blows only; 0 for none
};
BlastShape blastShapeOf(AreaShot shot);

struct AreaPolicy {
    int scatter = 0;  // per axis, from the aim point to the blast centre
    // The computer's shot makes no sound and shows no explosion (its crater is laid at once),
    // pays nothing per unit struck, and its ground blasts strike the air gunner too. A human's
    // gives the shooter 1 XP for every live unit struck and 50 for every one of another colour
    // left standing.
    bool computers = false;
    // The shooter is spared its own blast and takes only a glancing blow when it stands in it.
    bool shooterGlancing = false;
};

// The kind of area shot a unit of this type fires; none for the others.
std::optional<AreaShot> areaShotOf(const Unit& u);

// A human's area aim: the offset from the finger to the unit, kept from one drag event to the
// next; beyond 700 it is cut to 500 + 100 x range. The aim point is the unit's centre less it.
void aimArea(Game& g, const Unit& u, tv::Vec2 finger);
tv::Vec2 areaAimPoint(const Game& g, const Unit& u);
// Fires at the aim (taken from the release point when no drag came in between), spends the
// shot, leaves fire mode and turns the shooter toward the release point.
void fireAreaToward(Game& g, Unit& u, tv::Vec2 release);

// Lands the shot aimed at aim: the blast (with the human's sound and explosion), the boxes
// struck, the crater, the tracer from the shooter to the blast centre and the effects pass.
void fireAreaShot(Game& g, Unit& shooter, AreaShot shot, tv::Vec2 aim, const AreaPolicy& policy);

}  // namespace tarvoss
