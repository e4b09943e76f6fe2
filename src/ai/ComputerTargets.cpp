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

bool isAirGunner(const Unit& u) { return u.type == "Tank17"; }

bool readyToFire(const Game& g, const Unit& s) {
    return s.view && s.colour == g.battle.WhoseTurn && s.lives > 0 && s.shots > 0;
}

bool validPair(ComputerShotKind kind, const Unit& t) {
    switch (kind) {
        case ComputerShotKind::AntiAir: return isAirGunner(t);
        case ComputerShotKind::AirGuns: return true;
        default: return !isAirGunner(t);
    }
}

}  // namespace

ComputerShotKind computerShotKind(const Unit& s) {
    const std::string& t = s.type;
    if (t == "Tank10") return ComputerShotKind::Repair;
    if (t == "Tank12" || t == "Tank13" || t == "Tank15") return ComputerShotKind::Rockets;
    if (t == "Tank14") return ComputerShotKind::DeathHead;
    if (t == "Tank17") return ComputerShotKind::AirGuns;
    if (t == "Tank18" || t == "Tank19") return ComputerShotKind::AntiAir;
    if (t == "Tank11" || t == "Tank20") return ComputerShotKind::Shell;
    for (const char* gun : {"Tank01", "Tank02", "Tank03", "Tank04", "Tank05", "Tank06", "Tank07", "Tank08", "Tank09"})
        if (t == gun) return ComputerShotKind::Shell;
    return ComputerShotKind::None;
}

bool canAttack(const Game& g, const Unit& s, const Unit& t) {
    const ComputerShotKind kind = computerShotKind(s);
    if (kind == ComputerShotKind::None || kind == ComputerShotKind::Repair) return false;
    if (!readyToFire(g, s) || !isSeenEnemy(g, t)) return false;
    const float reach = kTargetReachBase + kTargetReachPerRange * static_cast<float>(s.range);
    return within(s, t, reach) && validPair(kind, t);
}

bool canRepair(const Game& g, const Unit& s, const Unit& t) {
    if (computerShotKind(s) != ComputerShotKind::Repair || !readyToFire(g, s) || !t.view) return false;
    const bool friendly = t.colour == g.battle.WhoseTurn || t.team == allianceKey(g);
    // Walls start at removeN 3, so they are never repaired; nor is a wreck about to be cleared.
    return friendly && t.lives < t.livesinitial && t.alpha() > 0 && t.removeN < 3 && !isAirGunner(t) &&
           within(s, t, kRepairReach);
}

std::optional<ComputerShot> nextComputerShot(const Game& g) {
    for (const UnitPtr& s : g.battle.tankObjects) {
        if (!s || !readyToFire(g, *s) || computerShotKind(*s) == ComputerShotKind::None) continue;
        for (const UnitPtr& t : g.battle.tankObjects) {
            if (!t) continue;
            if (canAttack(g, *s, *t)) return ComputerShot{s.get(), t.get(), false};
            if (canRepair(g, *s, *t)) return ComputerShot{s.get(), t.get(), true};
        }
    }
    return std::nullopt;
}

}  // namespace tarvoss
