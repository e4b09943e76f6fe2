// SPDX-License-Identifier: GPL-3.0-or-later
// Rockets, missiles, anti-air fire and the air gunner's guns: no shell flies, the shot lands at
// once on the aim point and strikes every unit in a box around it.
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/SoundBank.h"
#include "battle/rules/AreaFire.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/BlastArea.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Movement.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

// Reach: an offset beyond the threshold is cut to 500 + 100 x range, whatever the range, so a
// long-range unit jumps straight past the threshold and a short one is held at it.
constexpr float kCappedReachBase = 500;
constexpr float kCappedReachPerRange = 100;
constexpr int kSurvivorReward = 50;

// The human's sound and explosion of each kind of area shot.
struct AreaLook {
    tv::SoundId sound;
    double soundMs;  // cut after this long
    Explosion explosion;
};

AreaLook areaLookOf(const Game& g, AreaShot shot) {
    const SoundBank& s = g.sounds;
    switch (shot) {
        case AreaShot::DeathHead: return {s.sndExplosion6, 4000, Explosion::Big};
        case AreaShot::AirGuns:
        case AreaShot::AntiAir: return {s.sndHowitzer, 1200, Explosion::Small};
        case AreaShot::Rockets: break;
    }
    return {s.sndBlast, 2000, Explosion::Wide};
}

}  // namespace

std::optional<AreaShot> areaShotOf(const Unit& u) {
    switch (areaBlastOf(u).kind) {
        case AreaBlastKind::DeathHead: return AreaShot::DeathHead;
        case AreaBlastKind::AntiAir: return AreaShot::AntiAir;
        case AreaBlastKind::AirGuns: return AreaShot::AirGuns;
        case AreaBlastKind::Rockets: return AreaShot::Rockets;
        case AreaBlastKind::None: break;
    }
    return std::nullopt;
}

namespace {

float capReach(float offset, int range) {
    if (std::fabs(offset) <= kAreaReachThreshold) return offset;
    return std::copysign(kCappedReachBase + kCappedReachPerRange * static_cast<float>(range), offset);
}

tv::Vec2 scattered(Game& g, tv::Vec2 aim, int scatter) {
    const int dx = g.random(-scatter, scatter);
    const int dy = g.random(-scatter, scatter);
    return {aim.x + static_cast<float>(dx), aim.y + static_cast<float>(dy)};
}

// The explosion goes after 500 ms, and this shot's crater (if any) is laid where it was.
void showBlast(Game& g, AreaShot shot, const BlastShape& blast, tv::Vec2 at) {
    const AreaLook look = areaLookOf(g, shot);
    playSound(g, look.sound, 1, look.soundMs);
    std::function<void()> crater;
    if (blast.crater) crater = [&g, at, size = *blast.crater] { layCrater(g, at.x, at.y, size); };
    playExplosion(g, look.explosion, at.x, at.y, kExplosionMs, std::move(crater));
}

BlastRule innerRule(const BlastShape& blast, const AreaPolicy& policy) {
    BlastRule rule;
    rule.targets = policy.computers && blast.targets == BlastTargets::Ground ? BlastTargets::Any : blast.targets;
    rule.spareShooter = policy.shooterGlancing;
    rule.experience = !policy.computers;
    rule.survivorReward = policy.computers ? 0 : kSurvivorReward;
    return rule;
}

void strikeBoxes(Game& g, Unit& shooter, const BlastShape& blast, tv::Vec2 at, const AreaPolicy& policy) {
    const Colour side = g.battle.WhoseTurn;
    const BlastRule inner = innerRule(blast, policy);
    const BlastBox innerBox{at, blast.halfWidth, blast.halfHeight};
    const auto struck = applyBlast(g, shooter, innerBox, inner, side);
    BlastBox outerBox = innerBox;
    if (blast.ringHalf > 0) {
        outerBox = {at, blast.ringHalf, blast.ringHalf};
        BlastRule ring;
        ring.targets = inner.targets;
        ring.damage = BlastDamage::Glancing;
        ring.spareShooter = inner.spareShooter;
        applyBlast(g, shooter, outerBox, ring, side, struck);
    }
    if (!policy.shooterGlancing || !insideBox(shooter, outerBox)) return;
    shooter.lives -= shooter.damage - kGlancingLess;
    creditKill(shooter, side);
}

void fireArea(Game& g, Unit& shooter, AreaShot shot, tv::Vec2 release) {
    AreaPolicy human;
    human.scatter = kAreaScatter;
    fireAreaShot(g, shooter, shot, areaAimPoint(g, shooter), human);
    g.hooks.toggleFireMode(g);
    --shooter.shots;
    fogOfWar(g);
    shooter.rotation() = headingToward(shooter.x(), shooter.y(), release.x, release.y);
}

}  // namespace

// The boxes' sizes are the unit table's; where the shot lands, its crater and whom it strikes
// follow from its kind.
BlastShape blastShapeOf(AreaShot shot) {
    auto shape = [](LandsOn landsOn, std::optional<CraterSize> crater, BlastTargets targets, AreaBlastKind kind) {
        const AreaBlast& box = areaBlastOf(kind);
        return BlastShape{landsOn, crater, targets, box.halfWidth, box.halfHeight, box.ringHalf};
    };
    switch (shot) {
        case AreaShot::DeathHead:
            return shape(LandsOn::BlastCentre, CraterSize::Big, BlastTargets::Any, AreaBlastKind::DeathHead);
        case AreaShot::AntiAir: return shape(LandsOn::AimPoint, std::nullopt, BlastTargets::Air, AreaBlastKind::AntiAir);
        case AreaShot::AirGuns: return shape(LandsOn::AimPoint, std::nullopt, BlastTargets::Any, AreaBlastKind::AirGuns);
        case AreaShot::Rockets: break;
    }
    return shape(LandsOn::BlastCentre, CraterSize::Medium, BlastTargets::Ground, AreaBlastKind::Rockets);
}

void fireAreaShot(Game& g, Unit& shooter, AreaShot shot, tv::Vec2 aim, const AreaPolicy& policy) {
    const BlastShape blast = blastShapeOf(shot);
    const tv::Vec2 blastCentre = scattered(g, aim, policy.scatter);
    const tv::Vec2 at = blast.landsOn == LandsOn::AimPoint ? aim : blastCentre;
    if (!policy.computers) showBlast(g, shot, blast, at);
    strikeBoxes(g, shooter, blast, at, policy);
    if (policy.computers && blast.crater) layCrater(g, at.x, at.y, *blast.crater);
    addTracer(g, {shooter.x(), shooter.y()}, blastCentre, TracerColour::White, kTracerWidth);
    tankSmoke(g);
}

void aimArea(Game& g, const Unit& u, tv::Vec2 finger) {
    ActionState& a = g.actions;
    a.xMovement = capReach(u.x() - finger.x, u.range);
    a.yMovement = capReach(u.y() - finger.y, u.range);
    a.dragSeen = true;
}

tv::Vec2 areaAimPoint(const Game& g, const Unit& u) { return {u.x() - g.actions.xMovement, u.y() - g.actions.yMovement}; }

void fireAreaToward(Game& g, Unit& u, tv::Vec2 release) {
    const std::optional<AreaShot> shot = areaShotOf(u);
    if (!shot) return;
    // Released far away without a drag in between: aim at the release point, capped.
    if (!g.actions.dragSeen) aimArea(g, u, release);
    fireArea(g, u, *shot, release);
}

}  // namespace tarvoss
