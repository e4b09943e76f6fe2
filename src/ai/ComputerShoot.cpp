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
#include "game/Caption.h"
#include "game/Game.h"
#include "game/Listeners.h"
#include "battle/rules/BlastArea.h"
#include "battle/rules/Effects.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Movement.h"
#include "battle/rules/Projectile.h"
#include "battle/model/Catalogue.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"

namespace tarvoss {

namespace {

constexpr double kNextShotMs = 100;
constexpr int kShellHitReward = 60;
constexpr int kImpactScatter = 50;  // an area shot lands this far off its target, per axis
constexpr float kLightShellDensity = 0.3f;
constexpr float kLightShellDamping = 9;
constexpr float kCaptionSize = 30;
constexpr float kCaptionMargin = 12;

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

// ---- the shell of a gun or a repair tank ----------------------------------------------------

struct ComputerShell {
    std::shared_ptr<tv::Image> bullet;
    std::weak_ptr<Unit> shooter;
    std::string side;  // the colour that fired
    bool repair = false;
    tv::Vec2 start;
    bool hit = false;  // the first contact that counts has been taken
    double launchedAtMs = 0;
    std::uint64_t checkHitListener = 0;
    tv::FrameListenerId removeBulletListener = 0;
    std::shared_ptr<tv::Text> unitTxt;  // the caption, "03x01"
    std::weak_ptr<tv::Group> layer;     // the world layer it was fired on
};
using ShellPtr = std::shared_ptr<ComputerShell>;

bool sameBattle(const Game& g, const ComputerShell& shell) {
    auto layer = shell.layer.lock();
    return layer && layer == g.battle.GameObjects;
}

TracerColour tracerColour(const ComputerShell& shell) {
    return shell.repair ? TracerColour::Green : TracerColour::White;
}
float tracerWidth(const ComputerShell& shell) { return shell.repair ? kRepairTracerWidth : kTracerWidth; }

void drawTracer(Game& g, const ComputerShell& shell) {
    addTracer(g, shell.start, {shell.bullet->x, shell.bullet->y}, tracerColour(shell), tracerWidth(shell));
}

// The shell is the human's, except that a repair shell is light: density 0.3 and damping
// 9 - range, where the human's repair beam is heavy.
std::shared_ptr<tv::Image> makeComputerBullet(Game& g, const Unit& s) {
    ShellKind kind = shellKindOf(g, s);
    if (s.damage < 0) {
        kind.density = kLightShellDensity;
        kind.damping = kLightShellDamping - static_cast<float>(s.range);
    }
    return makeBullet(g, s, kind);
}

// The 5th and 6th characters of a type: "03" for a Tank03, nothing for a base or a wall.
std::string typeNumber(const std::string& type) { return type.size() > 4 ? type.substr(4, 2) : ""; }

std::shared_ptr<tv::Text> showCaption(Game& g, const Unit& s, const Unit& t) {
    auto caption = newCaption(g, typeNumber(s.type) + "x" + typeNumber(t.type), 0, 0, tv::Font::Calibri, kCaptionSize);
    caption->name = "unitTxt";
    caption->x = tv::Platform::kScreenW - kCaptionMargin - caption->width() / 2;
    caption->y = tv::Platform::kScreenH - kCaptionMargin - caption->height() / 2;
    return caption;
}

const TerrainPiece* blockingTerrain(const Game& g, const tv::DisplayObject& obj) {
    for (const TerrainPiece& t : g.battle.treeObjects)
        if (t.view.get() == &obj && t.type == "Tree") return &t;
    for (const TerrainPiece& w : g.battle.waterObjects)
        if (w.view.get() == &obj) return &w;
    return nullptr;
}

// The computer's cap: lives stop at full, and the kill credit stays as it is.
void capAtFull(Unit& u) {
    if (u.lives > u.livesinitial) u.lives = u.livesinitial;
}

void strikeWithShell(Game& g, ComputerShell& shell, Unit& shooter, Unit& target) {
    shell.hit = true;
    target.lives -= rollDamage(g, shooter);
    creditKill(target, shell.side);
    capAtFull(target);
    if (!shell.repair) earnReward(g, shell.side, kShellHitReward);
    tankSmoke(g);
    drawTracer(g, shell);
    layCrater(g, target.x(), target.y(), CraterSize::Small);
}

// A gun's shell hits a live unit of another colour; contacts with the shooter, its own side's
// colour or wrecks register nothing. A repair shell treats any unit but the repair tank itself.
bool takesTheShell(const ComputerShell& shell, const Unit& shooter, const Unit& struck) {
    if (&struck == &shooter) return false;
    return shell.repair || (struck.colour != shell.side && struck.lives > 0);
}

void checkHit(Game& g, ComputerShell& shell, const tv::Collision& event) {
    if (shell.hit || !sameBattle(g, shell)) return;
    const tv::ObjectPtr other = event.otherThan(shell.bullet);
    if (!other) return;
    UnitPtr shooter = shell.shooter.lock();
    if (!shooter) return;
    if (Unit* struck = unitOf(*other)) {
        if (takesTheShell(shell, *shooter, *struck)) strikeWithShell(g, shell, *shooter, *struck);
    } else if (blockingTerrain(g, *other)) {
        shell.hit = true;  // trees, rocks and water stop it: no damage
        drawTracer(g, shell);
    }
}

void endShell(Game& g, ComputerShell& shell) {
    const bool inBattle = sameBattle(g, shell);
    if (!shell.hit && inBattle) drawTracer(g, shell);
    shell.bullet->removeSelf();
    g.print("Bullet Removed");
    g.pf.physics.removeCollisionListener(shell.checkHitListener);
    listeners(g, "remove");
    g.pf.clock.removeFrameListener(shell.removeBulletListener);
    listeners(g, "remove");
    if (shell.unitTxt) shell.unitTxt->removeSelf();
    shell.unitTxt = nullptr;
    if (inBattle) nextShotSoon(g);
}

// Like a human's shot, a shell that would never rest still ends (see shellHasEnded).
void removeBullet(Game& g, ComputerShell& shell) {
    if (shellHasEnded(g, *shell.bullet, shell.launchedAtMs)) endShell(g, shell);
}

tv::Vec2 aimAt(Game& g, const Unit& s, const Unit& t) {
    const int dx = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * s.accuracy;
    const int dy = g.random(-kScatterPerAccuracy, kScatterPerAccuracy) * s.accuracy;
    return {t.x() + static_cast<float>(dx), t.y() + static_cast<float>(dy)};
}

std::shared_ptr<tv::Image> launchShell(Game& g, Unit& s, const Unit& t, bool repair) {
    auto shell = std::make_shared<ComputerShell>();
    if (!repair) ++s.XP;  // every shot fired, hit or miss
    shell->bullet = makeComputerBullet(g, s);
    pushBullet(*shell->bullet, aimAt(g, s, t));
    if (!repair) {
        shell->unitTxt = showCaption(g, s, t);
        g.print("bullet shot by " + s.type + " aimed at " + t.type);
    }
    if (UnitPtr* entry = g.battle.tankObjects.find(s.id); entry && entry->get() == &s) shell->shooter = *entry;
    shell->side = g.battle.WhoseTurn;
    shell->repair = repair;
    shell->start = positionOf(s);
    shell->launchedAtMs = g.pf.clock.nowMs();
    shell->layer = g.battle.GameObjects;

    shell->checkHitListener =
        g.pf.physics.addCollisionListener([&g, shell](const tv::Collision& c) { checkHit(g, *shell, c); });
    listeners(g, "add");
    shell->removeBulletListener = g.pf.clock.addFrameListener([&g, shell] { removeBullet(g, *shell); });
    listeners(g, "add");
    return shell->bullet;
}

// ---- area shots: no shell flies, the blast is immediate -----------------------------------

void strikeDeathHead(Game& g, Unit& s, tv::Vec2 impact, const std::string& side) {
    BlastRule inner;
    inner.spareShooter = true;
    const auto struck = applyBlast(g, s, {impact, 150, 150}, inner, side);
    BlastRule ring;
    ring.damage = BlastDamage::Glancing;  // the shooter too, when it stands within 200
    applyBlast(g, s, {impact, 200, 200}, ring, side, struck);
    layCrater(g, impact.x, impact.y, CraterSize::Big);
}

// The gunner fires into the box around its target; standing in it, it takes a glancing blow.
void strikeAirGuns(Game& g, Unit& s, tv::Vec2 target, const std::string& side) {
    const BlastBox box{target, 50, 50};
    BlastRule guns;
    guns.spareShooter = true;
    applyBlast(g, s, box, guns, side);
    if (!insideBox(s, box)) return;
    s.lives -= s.damage - kGlancingLess;
    creditKill(s, side);
}

void areaShot(Game& g, Unit& s, const Unit& t, ComputerShotKind kind) {
    ++s.XP;
    const int ox = g.random(-kImpactScatter, kImpactScatter);
    const int oy = g.random(-kImpactScatter, kImpactScatter);
    const tv::Vec2 impact{t.x() + static_cast<float>(ox), t.y() + static_cast<float>(oy)};
    const tv::Vec2 target = positionOf(t);
    const std::string side = g.battle.WhoseTurn;
    switch (kind) {
        case ComputerShotKind::DeathHead: strikeDeathHead(g, s, impact, side); break;
        case ComputerShotKind::AirGuns: strikeAirGuns(g, s, target, side); break;
        case ComputerShotKind::AntiAir: {
            BlastRule antiAir;
            antiAir.targets = BlastTargets::Air;
            applyBlast(g, s, {target, 50, 50}, antiAir, side);
            break;
        }
        default:  // rockets and missiles strike the air gunner too
            applyBlast(g, s, {impact, 100, 50}, BlastRule{}, side);
            layCrater(g, impact.x, impact.y, CraterSize::Medium);
            break;
    }
    addTracer(g, positionOf(s), impact, TracerColour::White, kTracerWidth);
    tankSmoke(g);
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
            ", TankType(f) = " + s.type + ", TankType(t) = " + t.type);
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
