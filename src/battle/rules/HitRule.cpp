// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/HitRule.h"

#include <algorithm>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/rules/Effects.h"

namespace tarvoss {

namespace {

constexpr int kXPPerShotForLevel = 3;
constexpr int kXPAfterLevel = -2;  // so the next level needs 2 more than the first
constexpr double kMovePowerPerLevel = 1.2;
constexpr double kBurstMs = 1600;

}  // namespace

int rollDamage(Game& g, const Unit& shooter) {
    const bool critical = g.random(1, 100) <= kCriticalChance;
    return critical ? shooter.damage + shooter.critical : shooter.damage;
}

void earnReward(Game& g, Colour side, int credits) { g.battle.colour(side).money += credits; }

void gainExperience(Game& g, Unit& shooter) {
    ++shooter.XP;
    g.print("t.XP = " + std::to_string(shooter.XP));
}

void creditKill(Unit& target, Colour side) {
    if (target.lives <= 0 && target.killedBy.none()) target.killedBy = KillCredit(side);
}

void capRepair(Unit& target) {
    if (target.lives <= target.livesinitial) return;
    target.lives = std::max(target.livesinitial, 1);
    target.killedBy = KillCredit{};
}

// The side credited is the shooter's: the colour in turn when it fired, even if the turn has
// been ended while its shell was still in flight.
void applyHitRule(Game& g, Unit& shooter, Unit& target) {
    const Colour side = shooter.colour;
    const bool wasAlive = target.lives > 0;
    if (target.colour != side && wasAlive) earnReward(g, side, kHitReward);
    if (wasAlive) gainExperience(g, shooter);
    target.lives -= rollDamage(g, shooter);
    creditKill(target, side);
    capRepair(target);
}

bool canLevelUp(const Unit& u) {
    return u.shotsreset > 0 && u.XP >= kXPPerShotForLevel * u.shotsreset && !repairs(u) && u.lives > 0;
}

void levelUpCheck(Game& g, Unit& u) {
    if (!canLevelUp(u)) return;
    ++u.livesinitial;
    ++u.lives;
    ++u.damage;
    ++u.vision;
    ++u.range;
    u.movePower *= kMovePowerPerLevel;
    u.XP = kXPAfterLevel;
    // A computer levels up silently.
    if (g.battle.colour(g.battle.WhoseTurn).player != "Computer" && u.view)
        playExplosion(g, Explosion::LevelUp, u.x(), u.y(), kBurstMs);
}

}  // namespace tarvoss
