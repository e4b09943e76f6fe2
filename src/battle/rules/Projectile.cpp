// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Projectile.h"

#include "game/Game.h"
#include "game/SoundBank.h"
#include "game/Listeners.h"
#include "battle/rules/Effects.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Movement.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

constexpr float kPushPerPixel = 2;
constexpr float kHitMarkJitter = 20;
constexpr double kRepairCrossMs = 900;

tv::Vec2 positionOf(const tv::DisplayObject& obj) { return {obj.x, obj.y}; }

tv::Vec2 scattered(Game& g, const Unit& shooter, tv::Vec2 release) {
    const int dx = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * shooter.accuracy;
    const int dy = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * shooter.accuracy;
    return {release.x + static_cast<float>(dx), release.y + static_cast<float>(dy)};
}

void playLaunchSound(Game& g, const ShellKind& kind) { playSound(g, kind.sound, 1, kind.soundMs); }

UnitPtr shared(Game& g, const Unit& u) {
    UnitPtr* entry = g.battle.tankObjects.find(u.id);
    return entry && entry->get() == &u ? *entry : nullptr;
}

const TerrainPiece* treeOf(const Game& g, const tv::DisplayObject& obj) {
    for (const TerrainPiece& t : g.battle.treeObjects)
        if (t.view.get() == &obj && t.type == "Tree") return &t;
    return nullptr;
}

bool sameBattle(const Game& g, const ShotInFlight& shot) {
    auto layer = shot.layer.lock();
    return layer && layer == g.battle.GameObjects;
}

TracerColour tracerColour(const ShotInFlight& shot) {
    return shot.repair ? TracerColour::Green : TracerColour::White;
}

// A small mark near the unit struck; a crater is laid where the unit is when the mark goes.
void showUnitHit(Game& g, const ShotInFlight& shot, const UnitPtr& target) {
    const float x = target->x() + static_cast<float>(g.random(-kHitMarkJitter, kHitMarkJitter));
    const float y = target->y() + static_cast<float>(g.random(-kHitMarkJitter, kHitMarkJitter));
    std::weak_ptr<Unit> struck = target;
    auto crater = [&g, struck] {
        if (UnitPtr u = struck.lock(); u && u->view) layCrater(g, u->x(), u->y(), CraterSize::Small);
    };
    if (shot.repair)
        playExplosion(g, Explosion::RepairCross, x, y, kRepairCrossMs, crater);
    else
        playExplosion(g, Explosion::Small, x, y, kExplosionMs, crater);
}

void hitUnit(Game& g, ShotInFlight& shot, Unit& shooter, const UnitPtr& target) {
    shot.hitId = target->id;
    g.print("event.object1.id = " + std::to_string(target->id));
    g.print("t.id = " + std::to_string(shooter.id));
    applyHitRule(g, shooter, *target);
    tankSmoke(g);
    const tv::Vec2 at = positionOf(*shot.bullet);
    addTracer(g, shot.launch, at, tracerColour(shot), shot.repair ? kRepairTracerWidth : kTracerWidth);
    showUnitHit(g, shot, target);
}

// A tree or rock stops the shell: no damage, no crater.
void hitTree(Game& g, ShotInFlight& shot, const TerrainPiece& tree) {
    shot.hitId = tree.id;
    const tv::Vec2 at = positionOf(*shot.bullet);
    addTracer(g, shot.launch, at, tracerColour(shot), shot.repair ? kRepairTracerWidth : kTracerWidth);
    if (!shot.repair) playExplosion(g, Explosion::Small, at.x, at.y, kExplosionMs);
}

void endShot(Game& g) {
    ShotInFlight& shot = *g.actions.shot;
    if (shot.hitId == 0 && sameBattle(g, shot) && shot.bullet)
        addTracer(g, shot.launch, positionOf(*shot.bullet), tracerColour(shot), kTracerWidth);
    if (shot.bullet) shot.bullet->removeSelf();
    setWaterEnabled(g, true);
    g.pf.physics.removeCollisionListener(shot.checkHitListener);
    listeners(g, "remove");
    g.pf.clock.removeFrameListener(shot.removeBulletListener);
    listeners(g, "remove");
    const bool refreshFog = sameBattle(g, shot);
    g.actions.shot.reset();
    setArmedButtonLocked(g, false);
    if (refreshFog) fogOfWar(g);  // the shell may have shoved units into or out of sight
}

}  // namespace

ShellKind shellKindOf(const Game& g, const Unit& shooter) {
    const SoundBank& s = g.sounds;
    const float range = static_cast<float>(shooter.range);
    if (shooter.damage > 2) return {0.5f, 8 - range, s.sndHeavyExplosion, 1700};
    if (shooter.damage < 0) return {0.5f, 8 - range, s.sndBeam, 1200};
    return {0.3f, 9 - range, s.sndHowitzer, 1200};
}

std::shared_ptr<tv::Image> makeBullet(Game& g, const Unit& shooter, const ShellKind& kind) {
    auto bullet = g.pf.display.newImage("Bullet.png", shooter.x(), shooter.y(), &worldLayer(g));
    bullet->name = "bullet";
    tv::BodySpec spec;
    spec.kind = tv::BodyKind::Dynamic;
    spec.density = kind.density;
    spec.friction = 1;
    spec.bounce = 0;
    if (tv::Body* body = g.pf.physics.addBody(bullet, spec)) {
        body->setLinearDamping(kind.damping);
        body->setAngularDamping(kAngularDamping);  // it never spins
        body->setBullet(true);
        if (shooter.view) g.pf.physics.ignoreContacts(*bullet, *shooter.view);
    }
    return bullet;
}

void pushBullet(tv::Image& bullet, tv::Vec2 aim) {
    if (tv::Body* body = bullet.body())
        body->applyForce({kPushPerPixel * (aim.x - bullet.x), kPushPerPixel * (aim.y - bullet.y)}, {bullet.x, bullet.y});
}

bool shellHasEnded(const Game& g, const tv::Image& bullet, double launchedAtMs) {
    const tv::Body* body = bullet.body();
    if (!body || !body->isAwake()) return true;
    const WorldLimits& w = g.battle.worldLimits;
    const bool offField = bullet.x < w.XMin - kOffFieldMargin || bullet.x > w.XMax + kOffFieldMargin ||
                          bullet.y < w.YMin - kOffFieldMargin || bullet.y > w.YMax + kOffFieldMargin;
    return offField || g.pf.clock.nowMs() - launchedAtMs >= kShotTimeLimitMs;
}

void setWaterEnabled(Game& g, bool on) {
    for (const TerrainPiece& water : g.battle.waterObjects)
        if (water.view && water.view->body()) water.view->body()->setEnabled(on);
}

bool shotInFlight(const Game& g) { return g.actions.shot.has_value(); }

void endShotInFlight(Game& g) {
    if (g.actions.shot) endShot(g);
}

void fireShell(Game& g, Unit& shooter, tv::Vec2 release) {
    ShotInFlight shot;
    const ShellKind kind = shellKindOf(g, shooter);
    shot.bullet = makeBullet(g, shooter, kind);
    playLaunchSound(g, kind);
    shot.shooter = shared(g, shooter);
    shot.shooterId = shooter.id;
    shot.repair = shooter.type == "Tank10";
    shot.launch = {shooter.x(), shooter.y()};
    shot.launchedAtMs = g.pf.clock.nowMs();
    shot.layer = g.battle.GameObjects;

    pushBullet(*shot.bullet, scattered(g, shooter, release));
    setWaterEnabled(g, false);
    tankArmed(g);
    setArmedButtonLocked(g, true);

    shot.checkHitListener = g.pf.physics.addCollisionListener([&g](const tv::Collision& c) { checkHit(g, c); });
    listeners(g, "add");
    shot.removeBulletListener = g.pf.clock.addFrameListener([&g] { removeBullet(g); });
    listeners(g, "add");

    --shooter.shots;
    const float heading = headingToward(shooter.x(), shooter.y(), release.x, release.y);
    shooter.rotation() = heading;
    shot.bullet->rotation = heading;
    g.actions.shot = std::move(shot);
}

// Only a contact of the shell itself decides the shot: two tanks meeting during the flight
// is an ordinary collision. The engine names the two bodies in an order of its own, so the
// body struck is whichever of them is not the shell.
void checkHit(Game& g, const tv::Collision& event) {
    if (!g.actions.shot) return;
    ShotInFlight& shot = *g.actions.shot;
    if (shot.hitId != 0 || !sameBattle(g, shot)) return;
    const tv::ObjectPtr struckBody = event.otherThan(shot.bullet);
    if (!struckBody) return;
    UnitPtr shooter = shot.shooter.lock();
    if (!shooter) return;
    if (Unit* struck = unitOf(*struckBody)) {
        if (struck == shooter.get()) return;
        if (UnitPtr target = shared(g, *struck)) hitUnit(g, shot, *shooter, target);
    } else if (const TerrainPiece* tree = treeOf(g, *struckBody)) {
        hitTree(g, shot, *tree);
    }
}

void removeBullet(Game& g) {
    if (!g.actions.shot) return;
    const ShotInFlight& shot = *g.actions.shot;
    if (!shot.bullet || shellHasEnded(g, *shot.bullet, shot.launchedAtMs)) endShot(g);
}

}  // namespace tarvoss
