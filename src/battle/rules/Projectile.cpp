// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Projectile.h"

#include "game/Caption.h"
#include "game/Game.h"
#include "game/SoundBank.h"
#include "game/Listeners.h"
#include "battle/rules/Effects.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Movement.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

constexpr float kHitMarkJitter = 20;
constexpr double kRepairCrossMs = 900;
constexpr int kComputerHitReward = 60;
constexpr float kCaptionSize = 30;
constexpr float kCaptionMargin = 12;
constexpr float kLightShellDensity = 0.3f;
constexpr float kLightShellDamping = 9;

bool isComputers(const ShotInFlight& shot) { return shot.policy.owner == ShellOwner::Computer; }

tv::Vec2 positionOf(const tv::DisplayObject& obj) { return {obj.x, obj.y}; }

tv::Vec2 scattered(Game& g, const Unit& shooter, tv::Vec2 aim) {
    const int dx = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * shooter.accuracy;
    const int dy = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * shooter.accuracy;
    return {aim.x + static_cast<float>(dx), aim.y + static_cast<float>(dy)};
}

void playLaunchSound(Game& g, const ShellKind& kind) { playSound(g, kind.sound, 1, kind.soundMs); }

UnitPtr shared(Game& g, const Unit& u) {
    UnitPtr* entry = g.battle.tankObjects.find(u.id);
    return entry && entry->get() == &u ? *entry : nullptr;
}

// Trees and rocks stop every shell; water only where the policy says so.
const TerrainPiece* stoppingTerrain(const Game& g, const tv::DisplayObject& obj, bool waterStops) {
    for (const TerrainPiece& t : g.battle.treeObjects)
        if (t.view.get() == &obj && t.type == "Tree") return &t;
    if (!waterStops) return nullptr;
    for (const TerrainPiece& w : g.battle.waterObjects)
        if (w.view.get() == &obj) return &w;
    return nullptr;
}

bool sameBattle(const Game& g, const ShotInFlight& shot) {
    auto layer = shot.layer.lock();
    return layer && layer == g.battle.GameObjects;
}

TracerColour tracerColour(const ShotInFlight& shot) {
    return shot.repair ? TracerColour::Green : TracerColour::White;
}

// From the launch to where the shell is now; a repair shell draws a wider line.
void drawTracer(Game& g, const ShotInFlight& shot, float width) {
    addTracer(g, shot.launch, positionOf(*shot.bullet), tracerColour(shot), width);
}
float hitTracerWidth(const ShotInFlight& shot) { return shot.repair ? kRepairTracerWidth : kTracerWidth; }
// A human's missed repair shell leaves the plain width; the computer's keeps its repair width.
float missTracerWidth(const ShotInFlight& shot) { return isComputers(shot) ? hitTracerWidth(shot) : kTracerWidth; }

std::shared_ptr<tv::Text> showCaption(Game& g, const std::string& text) {
    auto caption = newCaption(g, text, 0, 0, tv::Font::Calibri, kCaptionSize);
    caption->name = "unitTxt";
    caption->x = tv::Platform::kScreenW - kCaptionMargin - caption->width() / 2;
    caption->y = tv::Platform::kScreenH - kCaptionMargin - caption->height() / 2;
    return caption;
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

// The computer's cap: lives stop at full, and the kill credit stays as it is.
void capAtFull(Unit& u) {
    if (u.lives > u.livesinitial) u.lives = u.livesinitial;
}

void computerHit(Game& g, const ShotInFlight& shot, Unit& shooter, Unit& target) {
    const Colour side = shot.policy.creditSide;
    target.lives -= rollDamage(g, shooter);
    creditKill(target, side);
    capAtFull(target);
    if (!shot.repair) earnReward(g, side, kComputerHitReward);
}

void hitUnit(Game& g, ShotInFlight& shot, Unit& shooter, const UnitPtr& target) {
    shot.hitId = target->id;
    if (isComputers(shot)) {
        computerHit(g, shot, shooter, *target);
    } else {
        g.print("event.object1.id = " + std::to_string(target->id));
        g.print("t.id = " + std::to_string(shooter.id));
        applyHitRule(g, shooter, *target);
    }
    tankSmoke(g);
    drawTracer(g, shot, hitTracerWidth(shot));
    if (isComputers(shot))
        layCrater(g, target->x(), target->y(), CraterSize::Small);
    else
        showUnitHit(g, shot, target);
}

// A tree or rock (or water, where it stops the shell) takes it: no damage, no crater.
void hitTerrain(Game& g, ShotInFlight& shot, const TerrainPiece& piece) {
    shot.hitId = piece.id;
    drawTracer(g, shot, hitTracerWidth(shot));
    const tv::Vec2 at = positionOf(*shot.bullet);
    if (!isComputers(shot) && !shot.repair) playExplosion(g, Explosion::Small, at.x, at.y, kExplosionMs);
}

// A human's shell takes whatever unit it meets (the hit rule decides what that does); the
// computer's passes over its own colour and wrecks, except a repair shell, which treats any.
bool takesTheShell(const ShotInFlight& shot, const Unit& shooter, const Unit& struck) {
    if (&struck == &shooter) return false;
    if (!isComputers(shot) || shot.repair) return true;
    return struck.colour != shot.policy.creditSide && struck.lives > 0;
}

// Only a contact of the shell itself decides the shot: two tanks meeting during the flight
// is an ordinary collision. The engine names the two bodies in an order of its own, so the
// body struck is whichever of them is not the shell.
void judgeContact(Game& g, ShotInFlight& shot, const tv::Collision& event) {
    if (shot.hitId != 0 || !sameBattle(g, shot)) return;
    const tv::ObjectPtr struckBody = event.otherThan(shot.bullet);
    if (!struckBody) return;
    UnitPtr shooter = shot.shooter.lock();
    if (!shooter) return;
    if (Unit* struck = unitOf(*struckBody)) {
        if (!takesTheShell(shot, *shooter, *struck)) return;
        if (UnitPtr target = shared(g, *struck)) hitUnit(g, shot, *shooter, target);
    } else if (const TerrainPiece* piece = stoppingTerrain(g, *struckBody, shot.policy.waterStops)) {
        hitTerrain(g, shot, *piece);
    }
}

// A human's gun fires one shell at a time: its end gives the mode button back and shows
// what the shell may have shoved into or out of sight.
void endHumanShot(Game& g, bool inBattle) {
    g.actions.shot.reset();
    g.hooks.lockArmedButton(g, false);
    if (inBattle) fogOfWar(g);
}

void endShell(Game& g, ShotInFlight& shot) {
    const bool inBattle = sameBattle(g, shot);
    if (shot.hitId == 0 && inBattle && shot.bullet) drawTracer(g, shot, missTracerWidth(shot));
    if (shot.bullet) shot.bullet->removeSelf();
    if (isComputers(shot)) g.print("Bullet Removed");
    if (!shot.policy.waterStops) setWaterEnabled(g, true);
    shot.checkHitListener.reset();
    shot.removeBulletListener.reset();
    if (shot.caption) shot.caption->removeSelf();
    shot.caption = nullptr;
    if (!isComputers(shot)) return endHumanShot(g, inBattle);
    if (inBattle && shot.policy.afterEnd) shot.policy.afterEnd();
}

void endIfDone(Game& g, ShotInFlight& shot) {
    if (!shot.bullet || shellHasEnded(g, *shot.bullet, shot.launchedAtMs)) endShell(g, shot);
}

// The bullet made and pushed toward the aim point moved by its scatter, its caption shown,
// water off where the shell flies over it; a human's shot also sounds and leaves fire mode.
ShotInFlight launchShell(Game& g, Unit& shooter, const ShellKind& kind, tv::Vec2 aim, bool repair,
                         ShellPolicy policy) {
    ShotInFlight shot;
    shot.bullet = makeBullet(g, shooter, kind);
    if (policy.owner == ShellOwner::Human) playLaunchSound(g, kind);
    shot.shooter = shared(g, shooter);
    shot.shooterId = shooter.id;
    shot.repair = repair;
    shot.launch = {shooter.x(), shooter.y()};
    shot.launchedAtMs = g.pf.clock.nowMs();
    shot.layer = g.battle.GameObjects;
    pushBullet(*shot.bullet, scattered(g, shooter, aim));
    if (!policy.caption.empty()) shot.caption = showCaption(g, policy.caption);
    if (!policy.launchLine.empty()) g.print(policy.launchLine);
    if (!policy.waterStops) setWaterEnabled(g, false);
    if (policy.owner == ShellOwner::Human) {
        g.hooks.toggleFireMode(g);
        g.hooks.lockArmedButton(g, true);
    }
    shot.policy = std::move(policy);
    return shot;
}

// Contacts are judged and the end looked for every frame, on the shell that find returns
// (none once it has gone).
void watchShell(Game& g, ShotInFlight& shot, std::function<ShotInFlight*()> find) {
    shot.checkHitListener = onCollision(g, [&g, find](const tv::Collision& c) {
        if (ShotInFlight* s = find()) judgeContact(g, *s, c);
    });
    shot.removeBulletListener = onFrame(g, [&g, find] {
        if (ShotInFlight* s = find()) endIfDone(g, *s);
    });
}

ShotInFlight* humanShot(Game& g) { return g.actions.shot ? &*g.actions.shot : nullptr; }

// The computer's repair shell is light: density 0.3 and damping 9 - range, where the human's
// repair beam is heavy.
ShellKind computerShellKind(const Game& g, const Unit& shooter) {
    ShellKind kind = shellKindOf(g, shooter);
    if (shooter.damage < 0) {
        kind.density = kLightShellDensity;
        kind.damping = kLightShellDamping - static_cast<float>(shooter.range);
    }
    return kind;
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
    if (g.actions.shot) endShell(g, *g.actions.shot);
}

void fireShell(Game& g, Unit& shooter, tv::Vec2 release) {
    ShotInFlight shot = launchShell(g, shooter, shellKindOf(g, shooter), release, repairs(shooter), {});
    watchShell(g, shot, [&g] { return humanShot(g); });
    --shooter.shots;
    const float heading = headingToward(shooter.x(), shooter.y(), release.x, release.y);
    shooter.rotation() = heading;
    shot.bullet->rotation = heading;
    g.actions.shot = std::move(shot);
}

void fireGun(Game& g, Unit& shooter, tv::Vec2 release) {
    if (!shotInFlight(g)) fireShell(g, shooter, release);
}

std::shared_ptr<tv::Image> fireComputerShell(Game& g, Unit& shooter, tv::Vec2 aim, bool repair, ShellPolicy policy) {
    policy.owner = ShellOwner::Computer;
    auto shell = std::make_shared<ShotInFlight>(
        launchShell(g, shooter, computerShellKind(g, shooter), aim, repair, std::move(policy)));
    watchShell(g, *shell, [shell] { return shell.get(); });
    return shell->bullet;
}

void checkHit(Game& g, const tv::Collision& event) {
    if (ShotInFlight* shot = humanShot(g)) judgeContact(g, *shot, event);
}

}  // namespace tarvoss
