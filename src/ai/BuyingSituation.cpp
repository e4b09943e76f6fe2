// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/BuyingSituation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "ai/SeenEnemy.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

// Turns the battle's unit list into two snapshots for the buying rules: how near the threats are
// and what the army holds. Small predicates sort units by owner and type; nearestThreat combines
// them in pairs for measureThreats, and countOwn tallies single units for takeCensus. Both passes
// only read the game, so either may run first, and units bought afterwards do not alter a result
// already returned.
bool isOwn(const Game& g, const Unit& u) { return u.view && u.colour == g.battle.WhoseTurn; }
bool isOwnLive(const Game& g, const Unit& u) { return isOwn(g, u) && u.lives > 0; }

bool isLandEnemy(const Unit& u) { return u.type != "Tank17" && u.type != "Tank18" && u.type != "Tank20"; }
bool isAirGunner(const Unit& u) { return u.type == "Tank17"; }
bool isBase(const Unit& u) { return u.type == "Base"; }
bool isTruck(const Unit& u) { return u.type == "Tank20"; }

// Every pair of a reference unit and an enemy; only a strictly smaller Manhattan distance
// replaces the pair kept, so the first pair found stays on a tie.
template <class IsReference, class IsEnemy>
ThreatDistance nearestThreat(const Game& g, IsReference isReference, IsEnemy isEnemy) {
    // Starts at 99999 on each axis, a sum of 199998, so with no matching pair the result still
    // fails within() for ordinary distances.
    ThreatDistance best;
    for (const UnitPtr& ref : g.battle.tankObjects) {
        if (!ref || !isOwn(g, *ref) || !isReference(*ref)) continue;
        for (const UnitPtr& enemy : g.battle.tankObjects) {
            if (!enemy || !isSeenEnemy(g, *enemy) || !isEnemy(*enemy)) continue;
            const double dx = std::fabs(enemy->x() - ref->x());
            const double dy = std::fabs(enemy->y() - ref->y());
            // Both axes come from the same pair, so within() never mixes two enemies. With 300 +
            // 50 kept, a pair at 200 + 150 also sums to 350 and changes nothing.
            if (dx + dy < best.x + best.y) best = {dx, dy};
        }
    }
    return best;
}

// Types are compared whole, so an undeployed tower such as "Tank11_ini" passes as a land unit, and
// so does Tank18.
bool isLandUnit(const Unit& u) {
    const std::string& t = u.type;
    return t != "Base" && t != "Tank17" && t != "Tank11" && t != "Tank15" && t != "Tank19" && t != "Tank20";
}

bool guardsWithoutAirRole(const Unit& u, std::string_view order) {
    return u.AI == order && u.type != "Tank17" && u.type != "Tank18";
}

void countOwn(ArmyCensus& c, const Unit& u) {
    const std::string& t = u.type;
    if (isLandUnit(u)) {
        ++c.unitsLand;
        if (u.AI == "None") ++c.unitsNone;
    }
    // Each true comparison adds 1, and the tallies overlap: a Tank01 with the order "TargetOre"
    // raises unitsLand, oreAttack and unitsRhino together.
    c.unitsAir += t == "Tank17";
    // Counts the order whatever the type, while the two guard tallies below leave out Tank17 and
    // Tank18.
    c.oreAttack += u.AI == "TargetOre";
    c.baseProtect += guardsWithoutAirRole(u, "ProtectBase");
    c.oreProtect += guardsWithoutAirRole(u, "ProtectOre");
    c.oreTrucks += t == "Tank20";
    c.towerAir += t == "Tank19";
    c.towerLand += t == "Tank11" || t == "Tank15";
    c.unitsRhino += t == "Tank01";
    c.unitsRepair += t == "Tank10";
    c.antiAir += t == "Tank18";
}

}  // namespace

Threats measureThreats(const Game& g) {
    Threats t;
    t.base = nearestThreat(g, isBase, isLandEnemy);
    t.ore = nearestThreat(g, [](const Unit& u) { return isTruck(u) && u.lives > 0; }, isLandEnemy);
    t.airBase = nearestThreat(g, isBase, isAirGunner);
    t.airOre = nearestThreat(g, [](const Unit& u) { return isTruck(u) && u.lives > 0; }, isAirGunner);
    return t;
}

ArmyCensus takeCensus(const Game& g) {
    ArmyCensus c;
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u) continue;
        if (isOwnLive(g, *u)) countOwn(c, *u);
        else if (isSeenEnemy(g, *u) && isAirGunner(*u)) ++c.unitsEnemyAir;
    }
    return c;
}

void printCensus(Game& g, const ArmyCensus& c) {
    const std::pair<const char*, int> lines[] = {
        {"unitsLand = ", c.unitsLand},     {"unitsAir = ", c.unitsAir},       {"unitsNone = ", c.unitsNone},
        {"oreAttack = ", c.oreAttack},     {"baseProtect = ", c.baseProtect}, {"oreProtect = ", c.oreProtect},
        {"oreTrucks = ", c.oreTrucks},     {"towerAir = ", c.towerAir},       {"towerLand = ", c.towerLand},
        {"unitsEnemyAir = ", c.unitsEnemyAir}, {"unitsRhino = ", c.unitsRhino}, {"unitsRepair = ", c.unitsRepair},
    };
    for (const auto& [label, count] : lines) g.print(label + std::to_string(count));
}

}  // namespace tarvoss
