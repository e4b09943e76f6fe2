// SPDX-License-Identifier: GPL-3.0-or-later
// Rockets, missiles, anti-air fire and the air gunner's guns: no shell flies, the shot lands at
// once on the aim point and strikes every unit in a box around it.
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/SoundBank.h"
#include "battle/rules/BlastArea.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Firing.h"
#include "battle/rules/Movement.h"
#include "battle/input/UnitHold.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

// Reach: an offset beyond the threshold is cut to 500 + 100 x range, whatever the range, so a
// long-range unit jumps straight past the threshold and a short one is held at it.
constexpr float kReachThreshold = 700;
constexpr float kCappedReachBase = 500;
constexpr float kCappedReachPerRange = 100;
constexpr int kScatter = 30;  // per axis, at release
constexpr int kSurvivorReward = 50;
constexpr tv::Color kAimLineColour{255, 0, 0};

// The anti-air units and the air gunner strike where they aim; the others where the scatter
// takes the blast.
enum class LandsOn { AimPoint, BlastCentre };

struct AreaKind {
    tv::SoundId sound;
    double soundMs;  // cut after this long
    Explosion explosion;
    LandsOn landsOn;
    std::optional<CraterSize> crater;
    BlastTargets targets;
    float halfWidth, halfHeight;
    float ringHalf = 0;  // the death head's outer ring, glancing blows only; 0 for none
};

std::optional<AreaKind> areaKindOf(const Game& g, const Unit& u) {
    const SoundBank& s = g.sounds;
    const std::string& t = u.type;
    if (t == "Tank14")
        return AreaKind{s.sndExplosion6, 4000, Explosion::Big, LandsOn::BlastCentre, CraterSize::Big,
                        BlastTargets::Any, 150, 150, 200};
    if (t == "Tank18" || t == "Tank19")
        return AreaKind{s.sndHowitzer, 1200, Explosion::Small, LandsOn::AimPoint, std::nullopt, BlastTargets::Air,
                        50, 50};
    if (t == "Tank17")
        return AreaKind{s.sndHowitzer, 1200, Explosion::Small, LandsOn::AimPoint, std::nullopt, BlastTargets::Any,
                        50, 50};
    if (t == "Tank12" || t == "Tank13" || t == "Tank15")
        return AreaKind{s.sndBlast, 2000, Explosion::Wide, LandsOn::BlastCentre, CraterSize::Medium,
                        BlastTargets::Ground, 100, 50};
    return std::nullopt;
}


float capReach(float offset, int range) {
    if (std::fabs(offset) <= kReachThreshold) return offset;
    return std::copysign(kCappedReachBase + kCappedReachPerRange * static_cast<float>(range), offset);
}

// The offset from the aim point to the unit, kept from one drag event to the next.
void captureAim(Game& g, const Unit& u, tv::Vec2 finger) {
    ActionState& a = g.actions;
    a.xMovement = capReach(u.x() - finger.x, u.range);
    a.yMovement = capReach(u.y() - finger.y, u.range);
    a.dragSeen = true;
}

tv::Vec2 aimPoint(const Game& g, const Unit& u) { return {u.x() - g.actions.xMovement, u.y() - g.actions.yMovement}; }

tv::Vec2 scattered(Game& g, tv::Vec2 aim) {
    const int dx = g.random(-kScatter, kScatter);
    const int dy = g.random(-kScatter, kScatter);
    return {aim.x + static_cast<float>(dx), aim.y + static_cast<float>(dy)};
}


// The explosion goes after 500 ms, and this shot's crater (if any) is laid where it was.
void showBlast(Game& g, const AreaKind& kind, tv::Vec2 at) {
    playSound(g, kind.sound, 1, kind.soundMs);
    std::function<void()> crater;
    if (kind.crater) crater = [&g, at, size = *kind.crater] { layCrater(g, at.x, at.y, size); };
    playExplosion(g, kind.explosion, at.x, at.y, kExplosionMs, std::move(crater));
}

void strikeArea(Game& g, Unit& shooter, const AreaKind& kind, tv::Vec2 at) {
    const std::string side = g.battle.WhoseTurn;
    BlastRule rule;
    rule.targets = kind.targets;
    rule.experience = true;
    rule.survivorReward = kSurvivorReward;
    const auto struck = applyBlast(g, shooter, {at, kind.halfWidth, kind.halfHeight}, rule, side);
    if (kind.ringHalf <= 0) return;
    BlastRule ring;
    ring.targets = kind.targets;
    ring.damage = BlastDamage::Glancing;
    applyBlast(g, shooter, {at, kind.ringHalf, kind.ringHalf}, ring, side, struck);
}

void fireArea(Game& g, Unit& shooter, const AreaKind& kind, tv::Vec2 release) {
    const tv::Vec2 aim = aimPoint(g, shooter);
    const tv::Vec2 blastCentre = scattered(g, aim);
    const tv::Vec2 at = kind.landsOn == LandsOn::AimPoint ? aim : blastCentre;
    showBlast(g, kind, at);
    strikeArea(g, shooter, kind, at);
    addTracer(g, {shooter.x(), shooter.y()}, blastCentre, TracerColour::White, kTracerWidth);
    tankSmoke(g);
    tankArmed(g);
    --shooter.shots;
    fogOfWar(g);
    shooter.rotation() = headingToward(shooter.x(), shooter.y(), release.x, release.y);
}

}  // namespace

bool tankShoot2(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inFireMode(g, u) || !u.view) return false;
    const std::optional<AreaKind> kind = areaKindOf(g, u);
    if (!kind) return false;
    const tv::Vec2 finger = worldPoint(g, ev.x, ev.y);
    if (ev.phase == tv::TouchPhase::Began) {
        if (!canShoot(u)) return true;
        stopUnit(u);  // an air gunner has no body to stop
        holdUnit(g, u, ev.id, shotsText(u), true);
    } else if (!u.isFocus) {
        return true;
    } else if (ev.phase == tv::TouchPhase::Moved) {
        if (!canShoot(u)) return true;
        captureAim(g, u, finger);
        drawDragLine(g, {u.x(), u.y()}, aimPoint(g, u), kAimLineColour);
    } else if (isRelease(ev.phase)) {
        releaseUnit(g, u, ev.id);  // also when the unit fell while held: nothing stays on screen
        if (!canShoot(u)) return true;
        if (isShortDrag(u, finger)) {
            g.print("shot cancelled");
            return true;
        }
        // Released far away without a drag in between: aim at the release point, capped.
        if (!g.actions.dragSeen) captureAim(g, u, finger);
        fireArea(g, u, *kind, finger);
    }
    return true;
}

}  // namespace tarvoss
