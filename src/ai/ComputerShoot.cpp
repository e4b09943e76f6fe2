// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's firing: one shot per call, by the first unit that can fire, at its first
// valid target; when the shot has been resolved the next call follows 100 ms later, and when
// nothing can fire the turn moves on to a movement step. The computer's rules are its own:
// every shot fired earns experience, a shell hit pays 60, water stops its shells, its own
// units take no harm from its shells, and it plays no sound and shows no explosion.
#include <memory>
#include <string>

#include "ai/ComputerShoot.h"
#include "ai/ComputerMove.h"
#include "ai/ComputerTargets.h"
#include "game/Game.h"
#include "battle/rules/AreaFire.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Movement.h"
#include "battle/rules/Projectile.h"
#include "battle/model/Catalogue.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"

namespace tarvoss {

namespace {

constexpr double kNextShotMs = 100;
constexpr int kImpactScatter = 50;  // an area shot lands this far off its target, per axis

// A side has won: the victory screen takes over and the computer stops, without ending its turn.
bool sideHasWon(Game& g) {
    if (g.battleScreen.battleOver) return true;
    countLiveUnits(g);
    return !winnerEmblem(g).empty();
}

void nextShotSoon(Game& g) {
    turnTimer(g, kNextShotMs, [&g] { computerShoot(g); });
}

tv::Vec2 positionOf(const Unit& u) { return {u.x(), u.y()}; }

// A tank's number in two digits: "03" for a Tank03 (a tower in any form included), nothing for
// a base or a wall.
std::string typeNumber(const UnitType& type) {
    const UnitSpec* r = type.row();
    return r && !r->isBase && !r->isWall ? std::string(r->type.substr(4, 2)) : "";
}

// Every shot fired earns experience, hit or miss; a gun's shell is captioned "03x01".
std::shared_ptr<tv::Image> launchShell(Game& g, Unit& s, const Unit& t, bool repair) {
    ShellPolicy policy;
    policy.creditSide = g.battle.WhoseTurn;
    policy.waterStops = true;
    policy.afterEnd = [&g] { nextShotSoon(g); };
    if (!repair) {
        ++s.XP;
        policy.caption = typeNumber(s.type) + "x" + typeNumber(t.type);
        policy.launchLine = "bullet shot by " + s.type.str() + " aimed at " + t.type.str();
    }
    return fireComputerShell(g, s, positionOf(t), repair, std::move(policy));
}

// ---- area shots: no shell flies, the blast is immediate -----------------------------------

AreaShot areaShotOf(ComputerShotKind kind) {
    switch (kind) {
        case ComputerShotKind::DeathHead: return AreaShot::DeathHead;
        case ComputerShotKind::AirGuns: return AreaShot::AirGuns;
        case ComputerShotKind::AntiAir: return AreaShot::AntiAir;
        default: return AreaShot::Rockets;
    }
}

// Its rockets and missiles strike the air gunner too, and a rocket unit standing in its own
// blast takes it in full; a death head or an air gunner takes a glancing blow at most.
void areaShot(Game& g, Unit& s, const Unit& t, ComputerShotKind kind) {
    ++s.XP;
    const AreaShot shot = areaShotOf(kind);
    AreaPolicy policy;
    policy.scatter = kImpactScatter;
    policy.computers = true;
    policy.shooterGlancing = shot == AreaShot::DeathHead || shot == AreaShot::AirGuns;
    fireAreaShot(g, s, shot, positionOf(t), policy);
    nextShotSoon(g);
}

// ---- the shot ------------------------------------------------------------------------------

void faceTarget(Unit& s, const Unit& t, const std::shared_ptr<tv::Image>& bullet) {
    const auto heading = headingToward(s.x(), s.y(), t.x(), t.y());
    s.rotation() = heading;
    if (bullet) bullet->rotation = heading;
}

void attack(Game& g, Unit& s, Unit& t) {
    g.print("TankId(f) = " + std::to_string(s.id) + ", TankId(t) = " + std::to_string(t.id) +
            ", TankType(f) = " + s.type.str() + ", TankType(t) = " + t.type.str());
    const ComputerShotKind kind = computerShotKind(s);
    std::shared_ptr<tv::Image> bullet;
    if (kind == ComputerShotKind::Shell)
        bullet = launchShell(g, s, t, false);
    else
        areaShot(g, s, t, kind);
    --s.shots;
    faceTarget(s, t, bullet);
}

void repair(Game& g, Unit& s, Unit& t) {
    g.print("USING REPAIR TANK");
    auto bullet = launchShell(g, s, t, true);
    --s.shots;
    faceTarget(s, t, bullet);
}

}  // namespace

void computerShoot(Game& g) {
    if (sideHasWon(g)) return;
    g.print("Attack started");
    tankSmoke(g);
    const std::optional<ComputerShot> shot = nextComputerShot(g);
    if (!shot) {
        g.print("attackEnded");
        computerMove(g);
        return;
    }
    if (shot->repair)
        repair(g, *shot->shooter, *shot->target);
    else
        attack(g, *shot->shooter, *shot->target);
}

}  // namespace tarvoss
