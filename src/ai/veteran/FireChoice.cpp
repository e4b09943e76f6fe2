// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/FireChoice.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ai/veteran/Ballistics.h"
#include "ai/veteran/BaseRaid.h"
#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/input/UnitHold.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/AreaFire.h"
#include "battle/rules/BlastArea.h"
#include "battle/rules/Detonation.h"
#include "battle/rules/HitRule.h"
#include "battle/rules/Projectile.h"

namespace tarvoss {

namespace {

// Puts a worth on the shots a side could take and picks the highest. bestShot goes through the
// side's own units and values each as a detonation, a blast or a gun shell, according to its
// weapon. A gun shell is aimed, its release scattered over a grid, each landing traced to the
// first obstacle on the way, and the outcomes averaged; a blast is averaged over its possible
// centres. The three kinds share worthOfHit and costOfFriendHit, so their values can be compared
// directly. The obstacle list is built per shooter before its gun shots are valued. The move
// choice uses the same valuations for places a unit has not reached yet.
constexpr float kOvershoot = 40;        // the shell is sent this far past the target's centre
constexpr float kReachMargin = 0.97f;
constexpr float kReleaseReachX = 1700;  // the farthest a finger can be lifted at the widest zoom
constexpr float kReleaseReachY = 950;
constexpr double kFriendHitCost = 300;
constexpr double kKillBonusShare = 0.5;
constexpr double kDisarmBonus = 150;
constexpr double kRepairPerPoint = 60;
constexpr float kPairSpan = 260;        // two enemies this close share one blast's aim

// The mean damage of one hit: kCriticalChance is a percentage, so at a chance of 10 a unit with
// damage 3 and critical 2 counts as 3.2.
double expectedDamage(const Unit& s) { return s.damage + kCriticalChance / 100.0 * s.critical; }
double glancingDamage(const Unit& s) { return std::max(0, s.damage - kGlancingLess); }

// Damage beyond the lives left adds nothing to the share. With value 400 and 4 lives, 2 damage
// gives the reward plus 200; 4 damage gives the reward plus 400, plus 200 for the kill, plus 150
// if the enemy shoots back.
double worthOfHit(const SeenEnemy& e, double damage) {
    if (damage <= 0) return kHitReward;
    const double share = std::min(1.0, damage / e.livesGuess);
    double v = kHitReward + e.value * share;
    if (damage >= e.livesGuess) v += kKillBonusShare * e.value + (e.shootsBack ? kDisarmBonus : 0);
    return v;
}

// The flat part is charged even for a scratch, so a shot through a friend rarely looks good. A
// friend worth 400 with 4 lives hit for 1 costs 300 + 100. Lives are floored at 1 to keep the
// division valid.
double costOfFriendHit(const Unit& f, double damage) {
    return kFriendHitCost + worthOf(f.type) * std::min(1.0, std::max(0.0, damage) / std::max(1, f.lives));
}

// Matches by unit pointer. The result points into view.enemies, so it lasts only as long as that
// list is left unchanged.
const SeenEnemy* enemyOf(const BattleView& view, const Unit* u) {
    for (const SeenEnemy& e : view.enemies)
        if (e.unit == u) return &e;
    return nullptr;
}

bool isDamagedFriend(const Game& g, const Unit& u) { return u.lives < u.livesinitial && !flies(u); }

// What the first thing a shell touches is worth to its side.
double outcome(Game& g, const BattleView& view, const Unit& shooter, const Obstacle* hit) {
    // A miss is worth nothing, and neither is an obstacle without a unit: shellObstacles lists
    // trees, rocks and wrecks that way, so they stop a shell without scoring.
    if (!hit || !hit->unit) return 0;
    const bool repair = shooter.damage < 0;
    if (hit->friendly) {
        if (!repair) return -costOfFriendHit(*hit->unit, expectedDamage(shooter));
        if (!isDamagedFriend(g, *hit->unit)) return 0;
        // Repair shots carry negative damage, and only lives really missing count: damage -3 on a
        // friend short of 2 lives mends 2, worth 120. The hit reward comes on top only for a
        // friend of another colour.
        const int mend = std::min(-shooter.damage, hit->unit->livesinitial - hit->unit->lives);
        return mend * kRepairPerPoint + (hit->unit->colour != shooter.colour ? kHitReward : 0);
    }
    const SeenEnemy* e = enemyOf(view, hit->unit);
    if (!e) return 0;  // a wreck
    // Mending an enemy is a loss: damage -3 gives -180.
    if (repair) return -(-shooter.damage) * kRepairPerPoint;
    return worthOfHit(*e, expectedDamage(shooter));
}

std::vector<float> spreadSamples(int halfSpread) {
    // A spread of 80 gives -80, -40, 0, 40 and 80. The caller uses the list on both axes, so five
    // samples mean 25 landings, and no spread means a single one.
    if (halfSpread <= 0) return {0};
    const float h = static_cast<float>(halfSpread);
    return {-h, -h / 2, 0, h / 2, h};
}

// ---- area fire -------------------------------------------------------------------------------

std::optional<BlastShape> areaShapeOf(const Unit& s) {
    const std::optional<AreaShot> shot = areaShotOf(s);
    if (!shot) return std::nullopt;
    return blastShapeOf(*shot);
}

bool struckBy(tv::Vec2 centre, tv::Vec2 p, float halfW, float halfH) {
    return std::fabs(p.x - centre.x) <= halfW && std::fabs(p.y - centre.y) <= halfH;
}

// The Veteran's shots go through a human's gestures, so its blasts strike as a human's do.
bool fitsShape(const BlastShape& a, bool flies) {
    switch (a.targets) {
        case BlastTargets::Air: return flies;
        case BlastTargets::Ground: return !flies;
        case BlastTargets::Any: break;
    }
    return true;
}

// Only shapes that land on the blast centre are averaged over scattered centres; the others are
// valued at the aim alone.
bool scatters(const BlastShape& a) { return a.landsOn == LandsOn::BlastCentre; }

double blastWorth(const BattleView& view, const Unit& shooter, const BlastShape& a, tv::Vec2 centre) {
    double v = 0;
    const double full = expectedDamage(shooter);
    const double glancing = glancingDamage(shooter);
    // The full-damage box is tested before the ring because the first match decides. -1 means
    // untouched, which must stay apart from 0, a glancing hit that does no damage but still earns
    // the reward on an enemy.
    auto damageAt = [&](tv::Vec2 p) -> double {
        if (struckBy(centre, p, a.halfWidth, a.halfHeight)) return full;
        if (a.ringHalf > 0 && struckBy(centre, p, a.ringHalf, a.ringHalf)) return glancing;
        return -1;
    };
    for (const SeenEnemy& e : view.enemies) {
        if (!fitsShape(a, e.flies)) continue;
        const double d = damageAt(e.at);
        if (d < 0) continue;
        v += worthOfHit(e, d) - (d >= e.livesGuess ? kHitReward : 0);  // a blast pays only survivors
    }
    for (const OwnUnit& f : view.friends) {
        if (!fitsShape(a, flies(*f.unit))) continue;
        const double d = damageAt(f.at);
        if (d > 0) v -= costOfFriendHit(*f.unit, d);
    }
    return v;
}

double expectedBlast(const BattleView& view, const Unit& shooter, const BlastShape& a, tv::Vec2 aim) {
    const std::vector<float> offsets = scatters(a) ? std::vector<float>{-kAreaScatter, 0, kAreaScatter} : std::vector<float>{0};
    // With scatter this is the plain mean of nine centres, three offsets on each axis, so a friend
    // caught by only some of them still lowers the value.
    double sum = 0;
    for (float dx : offsets)
        for (float dy : offsets) sum += blastWorth(view, shooter, a, {aim.x + dx, aim.y + dy});
    return sum / static_cast<double>(offsets.size() * offsets.size());
}

ShotPlan bestAreaShot(const BattleView& view, Unit& shooter, const BlastShape& a) {
    ShotPlan best;
    const tv::Vec2 s{shooter.x(), shooter.y()};
    std::vector<tv::Vec2> aims;
    for (std::size_t i = 0; i < view.enemies.size(); ++i) {
        const SeenEnemy& e = view.enemies[i];
        if (!fitsShape(a, e.flies)) continue;
        aims.push_back(e.at);
        // Starting at i + 1 takes each pair once. Enemies at x 0 and 200 add an aim at 100, where
        // one blast may catch both.
        for (std::size_t j = i + 1; j < view.enemies.size(); ++j) {
            const SeenEnemy& o = view.enemies[j];
            if (fitsShape(a, o.flies) && std::fabs(o.at.x - e.at.x) < kPairSpan && std::fabs(o.at.y - e.at.y) < kPairSpan)
                aims.push_back({(e.at.x + o.at.x) / 2, (e.at.y + o.at.y) / 2});
        }
    }
    for (tv::Vec2 aim : aims) {
        if (!withinSquare(aim, s, kAreaReachThreshold)) continue;
        // A release closer than the cancel distance would change the unit's mind.
        if (isShortDrag(s, aim)) continue;
        const double v = expectedBlast(view, shooter, a, aim);
        // The value starts at 0, so an aim that is expected to lose leaves the plan without a
        // shooter. The target id is 0 because a blast has no single target.
        if (v > best.value) best = {&shooter, aim, v, 0};
    }
    return best;
}

}  // namespace

// The place is a parameter because the move choice also asks about spots the kamikaze would have
// to drive to.
double detonationWorthAt(const BattleView& view, const Unit& kamikaze, tv::Vec2 at) {
    double v = -worthOf(kamikaze.type);  // it goes up with its blast
    const double inner = expectedDamage(kamikaze);
    const double outer = glancingDamage(kamikaze);
    auto damageAt = [&](tv::Vec2 p) -> double {
        if (withinSquare(p, at, kDetonationInnerHalf)) return inner;
        if (withinSquare(p, at, kDetonationOuterHalf)) return outer;
        return -1;
    };
    for (const SeenEnemy& e : view.enemies) {
        const double d = damageAt(e.at);
        if (d < 0) continue;
        const bool survives = d < e.livesGuess;
        const bool inInner = withinSquare(e.at, at, kDetonationInnerHalf);
        const int reward = survives ? (inInner ? kDetonationInnerReward : kDetonationOuterReward) : 0;
        // worthOfHit already contains the ordinary hit reward, so it is taken out and replaced by
        // the detonation's own, which is paid only for an enemy that survives.
        v += worthOfHit(e, d) - kHitReward + reward;
    }
    for (const OwnUnit& f : view.friends) {
        // Its loss was charged at the start; counting it here would charge it twice.
        if (f.unit == &kamikaze) continue;
        const double d = damageAt(f.at);
        if (d > 0) v -= costOfFriendHit(*f.unit, d);
    }
    return v;
}

std::vector<Obstacle> shellObstacles(Game& g, const BattleView& view, const Unit& shooter) {
    std::vector<Obstacle> out;
    const tv::Vec2 shell = shellSize(g);
    // Growing each obstacle by half the shell's longer side lets the shell be traced as a point. A
    // shell of 20 by 12 and a unit of half size 30 give a radius of 40.
    const float shellHalf = std::max(shell.x, shell.y) / 2;
    for (const OwnUnit& f : view.friends)
        if (f.unit != &shooter && !flies(*f.unit)) out.push_back({f.at, f.halfSize + shellHalf, f.unit, true});
    for (const SeenEnemy& e : view.enemies)
        if (!e.flies) out.push_back({e.at, e.halfSize + shellHalf, e.unit, false});
    for (const UnitPtr& u : g.battle.tankObjects)  // wrecks still on the field stop a shell
        if (u && u->view && u->lives <= 0 && u->x() > -500 && !flies(*u))
            out.push_back({{u->x(), u->y()}, innerHalf(*u) + shellHalf, nullptr, false});
    for (const TerrainPiece& t : g.battle.treeObjects)
        if (t.view && t.view->x > -500) {
            // Scales may be negative, hence the absolute values. The shorter side serves as the
            // diameter: 100 by 80 gives a radius of 40 before the shell is added.
            const float r = std::min(t.view->width() * std::fabs(t.view->xScale), t.view->height() * std::fabs(t.view->yScale)) / 2;
            out.push_back({{t.view->x, t.view->y}, r + shellHalf, nullptr, false});
        }
    return out;
}

ShotPlan gunShotAt(Game& g, const BattleView& view, Unit& shooter, const SeenEnemy& target,
                   const std::vector<Obstacle>& obstacles) {
    return gunShotFrom(g, view, shooter, {shooter.x(), shooter.y()}, target, obstacles);
}

ShotPlan gunShotFrom(Game& g, const BattleView& view, Unit& shooter, tv::Vec2 s, const SeenEnemy& target,
                     const std::vector<Obstacle>& obstacles) {
    const SlideModel shell = shellModel(g, shooter);
    const float dx = target.at.x - s.x, dy = target.at.y - s.y;
    const float dist = std::hypot(dx, dy);
    const float reach = shell.maxSlide() * kReachMargin;
    // The first test also protects the divisions by dist below. The second lets a target count as
    // in reach when only its near edge is.
    if (dist <= 1 || dist - target.halfSize > reach) return {};
    // With a reach of 500, a target at 300 is aimed at 340 and one at 480 at 500.
    const float slide = std::min(dist + kOvershoot, reach);
    tv::Vec2 release;
    if (!releaseFor(shell, s, {s.x + dx / dist * slide, s.y + dy / dist * slide}, release)) return {};
    if (std::fabs(release.x - s.x) > kReleaseReachX || std::fabs(release.y - s.y) > kReleaseReachY) return {};
    if (isShortDrag(s, release)) return {};
    const int spread = kScatterPerAccuracy * shooter.accuracy;
    const std::vector<float> offsets = spreadSamples(spread);
    // A landing moves by twice pixelsPerNewton for each pixel the release moves, so this covers
    // the sampled landings with 60 to spare. A spread of 50 at 0.4 gives 100. Too small a value
    // would drop obstacles that scattered shells can meet.
    const float landSpread = static_cast<float>(spread) * shell.pixelsPerNewton() * 2 + 60;
    const std::vector<Obstacle> near = obstaclesNear(obstacles, s, {s.x + dx / dist * slide, s.y + dy / dist * slide}, landSpread);
    double sum = 0;
    for (float ox : offsets)
        for (float oy : offsets) {
            const tv::Vec2 landing = shellLanding(shell, s, {release.x + ox, release.y + oy});
            // Scored by what is met first, which need not be the target: a friend in the way makes
            // the sample negative.
            sum += outcome(g, view, shooter, firstObstacle(near, s, landing));
        }
    return {&shooter, release, sum / static_cast<double>(offsets.size() * offsets.size()), target.id};
}

double bestShotValueFrom(Game& g, const BattleView& view, Unit& shooter, tv::Vec2 from,
                         const std::vector<Obstacle>& obstacles) {
    double best = 0;
    if (const std::optional<BlastShape> area = areaShapeOf(shooter)) {
        // A rough figure for comparing places: half the worth of the best single enemy in reach,
        // with neither friends nor scatter weighed.
        for (const SeenEnemy& e : view.enemies)
            if (fitsShape(*area, e.flies) && withinSquare(e.at, from, kAreaReachThreshold))
                best = std::max(best, worthOfHit(e, expectedDamage(shooter)) * 0.5);
        return best;
    }
    if (fireKindOf(shooter) != FireKind::Gun || shooter.damage < 0) return 0;
    for (const SeenEnemy& e : view.enemies) {
        if (e.flies) continue;
        const ShotPlan p = gunShotFrom(g, view, shooter, from, e, obstacles);
        if (p.shooter) best = std::max(best, p.value);
    }
    return best;
}

ShotPlan bestShot(Game& g, const BattleView& view) {
    ShotPlan best;
    // Starting at the threshold means a plan must beat it to be taken at all; on a tie the earlier
    // unit keeps its place.
    best.value = kWorthFiring;
    const std::set<int>& silenced = veteranMemory(g).silenced;
    for (Unit* s : view.own) {
        if (s->shots <= 0 || s->lives <= 0 || isMobileTower(*s) || silenced.count(s->id)) continue;
        if (holdsFireForRaid(g, view, *s)) continue;
        ShotPlan plan;
        if (isKamikaze(*s)) {
            const tv::Vec2 here{s->x(), s->y()};
            const double v = detonationWorthAt(view, *s, here);
            if (v > kDetonationMargin) plan = {s, here, v, 0};
        } else if (const std::optional<BlastShape> area = areaShapeOf(*s)) {
            plan = bestAreaShot(view, *s, *area);
        } else if (fireKindOf(*s) == FireKind::Gun) {
            // Built anew for each shooter, since the list leaves out the shooter itself.
            const std::vector<Obstacle> obstacles = shellObstacles(g, view, *s);
            if (s->damage < 0) {
                for (const OwnUnit& f : view.friends) {
                    if (f.unit == s || !isDamagedFriend(g, *f.unit) || isBase(*f.unit)) continue;
                    // Only its place, size and id steer the aim; the worth comes from the obstacle
                    // the shell touches, which is marked friendly.
                    SeenEnemy mend;  // the friend to mend, aimed at as a gun aims at a target
                    mend.unit = f.unit;
                    mend.id = f.unit->id;
                    mend.at = f.at;
                    mend.halfSize = innerHalf(*f.unit);
                    ShotPlan p = gunShotAt(g, view, *s, mend, obstacles);
                    if (p.shooter && p.value > plan.value) plan = p;
                }
            } else {
                for (const SeenEnemy& e : view.enemies) {
                    if (e.flies) continue;
                    ShotPlan p = gunShotAt(g, view, *s, e, obstacles);
                    if (p.shooter && p.value > plan.value) plan = p;
                }
            }
        }
        if (plan.shooter && plan.value > best.value) best = plan;
    }
    // Still at the threshold means nothing beat it, so an empty plan goes back.
    if (best.value <= kWorthFiring) return {};
    return best;
}

}  // namespace tarvoss
