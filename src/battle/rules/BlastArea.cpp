// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/BlastArea.h"

#include <algorithm>
#include <cmath>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/rules/HitRule.h"

namespace tarvoss {

namespace {

bool isTarget(const Unit& u, BlastTargets targets) {
    const bool up = flies(u);
    switch (targets) {
        case BlastTargets::Any: return true;
        case BlastTargets::Ground: return !up;
        case BlastTargets::Air: return up;
    }
    return true;
}

// Full damage is rolled anew for each unit struck, so one blast can be critical for one and not
// for another. Glancing is fixed: a shooter's damage of 10 takes 8.
int lossOf(Game& g, const Unit& shooter, BlastDamage damage) {
    return damage == BlastDamage::Full ? rollDamage(g, shooter) : shooter.damage - kGlancingLess;
}

void strike(Game& g, Unit& shooter, Unit& target, const BlastRule& rule, Colour side) {
    // Tested before the loss, so a unit this blow destroys still gives experience while a wreck
    // gives none.
    if (rule.experience && target.lives > 0) gainExperience(g, shooter);
    target.lives -= lossOf(g, shooter, rule.damage);
    // Unlike a direct hit, a blast pays only for what it leaves standing.
    if (rule.survivorReward > 0 && target.colour != side && target.lives > 0)
        earnReward(g, side, rule.survivorReward);
    creditKill(target, side);
}

}  // namespace

// Just the unit's centre counts, not its size: with the box at x 100 and halfWidth 50, a unit at
// 150 is struck and one at 151 is not.
bool insideBox(const Unit& u, const BlastBox& box) {
    return std::fabs(u.x() - box.centre.x) <= box.halfWidth && std::fabs(u.y() - box.centre.y) <= box.halfHeight;
}

std::vector<Unit*> applyBlast(Game& g, Unit& shooter, const BlastBox& box, const BlastRule& rule,
                              Colour side, const std::vector<Unit*>& struckBefore) {
    std::vector<Unit*> struck;
    for (const UnitPtr& u : g.battle.tankObjects) {
        // Comes first because the box test reads the position through the view.
        if (!u || !u->view || isSpentTower(*u)) continue;
        if (rule.spareShooter && u.get() == &shooter) continue;
        if (!isTarget(*u, rule.targets) || !insideBox(*u, box)) continue;
        // A unit 30 from the centre lies in both an inner box of 50 and a ring of 100; this keeps
        // it from being struck twice.
        if (std::find(struckBefore.begin(), struckBefore.end(), u.get()) != struckBefore.end()) continue;
        strike(g, shooter, *u, rule, side);
        struck.push_back(u.get());
    }
    return struck;
}

}  // namespace tarvoss
