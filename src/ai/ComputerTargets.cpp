// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ComputerTargets.h"

#include <cmath>
#include <string>

#include "ai/SeenEnemy.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

// How far (per axis) the computer looks for a target: 400 + 100 x range.
constexpr float kTargetReachBase = 400;
constexpr float kTargetReachPerRange = 100;  // a promoted unit reaches further
constexpr float kRepairReach = 360;

bool within(const Unit& a, const Unit& b, float reach) {
    return std::fabs(a.x() - b.x()) <= reach && std::fabs(a.y() - b.y()) <= reach;
}

bool readyToFire(const Game& g, const Unit& s) {
    return s.view && s.colour == g.battle.WhoseTurn && s.lives > 0 && s.shots > 0;
}

bool validPair(ComputerShotKind kind, const Unit& t) {
    switch (kind) {
        case ComputerShotKind::AntiAir: return flies(t);
        case ComputerShotKind::AirGuns: return true;
        default: return !flies(t);
    }
}

// The tests below with the shooter's kind already known: the scan asks them for every pair.
bool canAttackAs(const Game& g, ComputerShotKind kind, const Unit& s, const Unit& t) {
    if (kind == ComputerShotKind::None || kind == ComputerShotKind::Repair) return false;
    if (!readyToFire(g, s) || !isSeenEnemy(g, t)) return false;
    const float reach = kTargetReachBase + kTargetReachPerRange * static_cast<float>(s.range);
    return within(s, t, reach) && validPair(kind, t);
}

bool canRepairAs(const Game& g, ComputerShotKind kind, const Unit& s, const Unit& t) {
    if (kind != ComputerShotKind::Repair || !readyToFire(g, s) || !t.view) return false;
    const bool friendly = t.colour == g.battle.WhoseTurn || t.team == allianceKey(g);
    // Walls start at removeN 3, so they are never repaired; nor is a wreck about to be cleared.
    return friendly && t.lives < t.livesinitial && t.alpha() > 0 && t.removeN < 3 && !flies(t) &&
           within(s, t, kRepairReach);
}

}  // namespace

bool canAttack(const Game& g, const Unit& s, const Unit& t) { return canAttackAs(g, computerShotKind(s), s, t); }

bool canRepair(const Game& g, const Unit& s, const Unit& t) { return canRepairAs(g, computerShotKind(s), s, t); }

std::optional<ComputerShot> nextComputerShot(const Game& g) {
    for (const UnitPtr& s : g.battle.tankObjects) {
        if (!s || !readyToFire(g, *s)) continue;
        const ComputerShotKind kind = computerShotKind(*s);
        if (kind == ComputerShotKind::None) continue;
        for (const UnitPtr& t : g.battle.tankObjects) {
            if (!t) continue;
            if (canAttackAs(g, kind, *s, *t)) return ComputerShot{s.get(), t.get(), false};
            if (canRepairAs(g, kind, *s, *t)) return ComputerShot{s.get(), t.get(), true};
        }
    }
    return std::nullopt;
}

}  // namespace tarvoss
