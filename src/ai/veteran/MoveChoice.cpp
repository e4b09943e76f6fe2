// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/MoveChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ai/veteran/Ballistics.h"
#include "ai/veteran/FireChoice.h"
#include "ai/veteran/Scouting.h"
#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/input/UnitHold.h"
#include "battle/rules/Movement.h"
#include "battle/model/Catalogue.h"
#include "economy/PriceList.h"

namespace tarvoss {

namespace {

constexpr float kDragReachX = 800;  // a drag across the screen at zoom 1, in points
constexpr float kDragReachY = 440;
constexpr float kCancel = kCancelDistance;
constexpr float kHarvestParking = 110;  // a truck parks well inside the harvest reach (per axis)
constexpr float kTruckDanger = 520;
constexpr float kRepairReach = 170;
constexpr float kBaseAlarm = 900;
constexpr float kTowerFromBase = 230;
constexpr float kTowerSpotReach = 90;
constexpr float kTowerAlarm = 650;
constexpr float kAirGunnerStandOff = 320;
constexpr float kAntiAirDanger = 520;
constexpr double kWoundedShare = 0.45;
constexpr int kGuards = 3;
constexpr int kAttackArmy = 6;        // fighters gathered before they go looking for the enemy
constexpr float kRallyFromBase = 380;
constexpr float kEngageReach = 1100;  // an enemy this close is fought whatever the army's size
constexpr float kLeadAllowed = 350;   // how far a unit may run ahead of the army
constexpr float kHoldReach = 800;     // outnumbered, the army fights no farther than this from its base
constexpr float kHoldSpread = 200;
constexpr int kPatienceRounds = 12;   // rounds without a shot before a waiting side goes out
constexpr int kAmbushRounds = 6;      // rounds an unseen enemy is waited for

tv::Vec2 at(const Unit& u) { return {u.x(), u.y()}; }

// Seen enemies that can hurt a unit standing at p.
int threatsAt(const BattleView& view, tv::Vec2 p, float margin = 0) {
    int n = 0;
    for (const SeenEnemy& e : view.enemies)
        if (e.shootsBack && withinSquare(e.at, p, e.threatReach + margin)) ++n;
    return n;
}

bool isCombatant(const Unit& u) {
    return !harvests(u) && !repairs(u) && !isMobileTower(u) && u.reset > 0;
}

// The middle of the ground fighters, and how many there are.
tv::Vec2 armyCentre(const BattleView& view, int& count) {
    tv::Vec2 centre{0, 0};
    count = 0;
    for (Unit* o : view.own)
        if (isCombatant(*o) && !flies(*o)) {
            centre.x += o->x();
            centre.y += o->y();
            ++count;
        }
    if (count > 0) centre = {centre.x / count, centre.y / count};
    return centre;
}

const Unit* nearestOwn(const BattleView& view, const Unit& self, bool (*is)(const Unit&)) {
    const Unit* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (Unit* u : view.own)
        if (u != &self && is(*u) && distanceBetween(at(*u), at(self)) < bestD) {
            best = u;
            bestD = distanceBetween(at(*u), at(self));
        }
    return best;
}

// The enemy that an attacker should close in on: the most valuable by distance; with none
// in sight, the nearest enemy base, then the nearest deployment point of another side.
bool attackGoal(Game& g, const BattleView& view, const Unit& u, tv::Vec2& goal, const SeenEnemy** target) {
    double best = -1;
    for (const SeenEnemy& e : view.enemies) {
        if (e.flies && !flies(u)) continue;
        const double score = (e.value + (e.shootsBack ? 400 : 0)) / (distanceBetween(e.at, at(u)) + 300.0);
        if (score > best) {
            best = score;
            goal = e.at;
            *target = &e;
        }
    }
    if (best >= 0) return true;
    // Nothing in sight: where the enemy was last seen, else where nobody has looked yet, seen
    // from the army's middle so that the army keeps together.
    int army = 0;
    tv::Vec2 from = armyCentre(view, army);
    if (army == 0 || flies(u)) from = at(u);
    return scoutingGoal(g, view, from, flies(u), goal);
}

// How close an attacker wants to be: inside its weapon's reach, not on top of the target.
float fightingDistance(Game& g, const Unit& u) {
    if (fireKindOf(u) == FireKind::Area && !isTower(u)) return 450;
    if (isKamikaze(u)) return 60;
    return std::min(420.0f, shellModel(g, u).maxSlide() * 0.7f);
}

// The next point on the way to `goal` and how far to slide toward it, stopping `short_` before
// the goal.
bool nextLeg(const NavGrid& grid, const Unit& u, tv::Vec2 goal, float short_, tv::Vec2& point, float& slide) {
    const tv::Vec2 from = at(u);
    const float straight = distanceBetween(from, goal);
    if (straight <= short_ + kCancel) return false;
    point = goal;
    bool lastLeg = true;
    // With no grid to go by (not built yet, or the unit stands deep in what blocks) it tries
    // straight.
    if (!grid.clearLine(from, goal))
        if (const std::optional<NavGrid::Way> way = grid.wayToward(from, goal)) {
            if (way->points.empty()) return false;  // as near as the ground allows: driving on only rams it
            point = way->points.front();
            lastLeg = way->points.size() == 1 && way->reachesGoal;
        }
    const float leg = distanceBetween(from, point);
    slide = lastLeg ? leg - short_ : leg;
    return slide > kCancel;
}

MovePlan drive(const BattleView& view, const Unit& u, tv::Vec2 goal, float short_, const std::string& job) {
    MovePlan plan;
    plan.goal = goal;
    plan.job = job;
    tv::Vec2 point;
    float slide = 0;
    if (flies(u)) {
        const tv::Vec2 from = at(u);
        const float d = distanceBetween(from, goal);
        if (d <= short_ + kCancel) return plan;
        const float go = d - short_;
        const tv::Vec2 to{from.x + (goal.x - from.x) / d * go, from.y + (goal.y - from.y) / d * go};
        plan.release = {std::clamp(to.x, from.x - kGlideCap, from.x + kGlideCap), std::clamp(to.y, from.y - kGlideCap, from.y + kGlideCap)};
        if (isShortDrag(from, plan.release)) return plan;
        plan.kind = MoveKind::Drive;
        return plan;
    }
    if (!nextLeg(*view.grid, u, goal, short_, point, slide)) return plan;
    if (!pushToward(u, point, slide, plan.release)) return plan;
    plan.kind = MoveKind::Drive;
    return plan;
}

MovePlan truckPlan(Game& g, const BattleView& view, Unit& u) {
    const KnownDeposit* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (const KnownDeposit& d : knownDeposits(g, view)) {
        if (!thoughtFull(d)) continue;
        int claimed = 0;
        for (Unit* o : view.own)
            if (o != &u && harvests(*o) && withinSquare(at(*o), d.at, 200)) ++claimed;
        const double score = distanceBetween(d.at, at(u)) + 700.0 * threatsAt(view, d.at, 100) + 450.0 * claimed;
        if (score < bestScore) {
            bestScore = score;
            best = &d;
        }
    }
    const bool endangered = threatsAt(view, at(u)) > 0;
    if (endangered && view.base && (!best || threatsAt(view, best->at) > 0))
        return drive(view, u, at(*view.base), 150, "truck retreat");
    if (!best) return {};
    if (withinSquare(at(u), best->at, kHarvestParking)) return {};
    return drive(view, u, best->at, 0, "ore");
}

// More fighters are on the way while the side can pay for one, or its trucks still have ore
// to bring in that it knows of. Without either, waiting for a larger army waits for ever.
bool reinforcementsComing(Game& g, const BattleView& view) {
    const PriceEntry* cheapest = priceOf("Tank01");
    if (cheapest && g.battle.colour(view.colour).money >= cheapest->price) return true;
    bool truck = false;
    for (Unit* o : view.own) truck = truck || harvests(*o);
    if (!truck) return false;
    const std::vector<KnownDeposit>& deposits = knownDeposits(g, view);
    return std::any_of(deposits.begin(), deposits.end(), thoughtFull);
}

// Gathering or holding by the base pays while the army grows and the enemy may come into its
// fire; a side that has not fired for a dozen rounds, or whose base will buy nothing more, goes
// out with what it has (two sides that both wait would otherwise wait for ever). Without a base
// nothing is bought anyway, and an army by its towers waits only for the enemy.
int quietRounds(Game& g, const BattleView& view) {
    const auto& shots = veteranMemory(g).lastShotRound;
    const auto it = shots.find(view.colour);
    return g.battle.turnsPlayed - (it == shots.end() ? 0 : it->second);
}

bool waitingPays(Game& g, const BattleView& view) {
    return quietRounds(g, view) < kPatienceRounds && (!view.base || reinforcementsComing(g, view));
}

// An army with neither base nor towers lies in wait where it stands for an enemy that is
// coming; one that has not shown itself after a few rounds is not coming, and is looked for.
bool lyingInWaitPays(Game& g, const BattleView& view) {
    return !view.base && !enemyEverSeen(g, view) && quietRounds(g, view) < kAmbushRounds;
}

MovePlan repairTankPlan(Game& g, const BattleView& view, Unit& u) {
    const Unit* worst = nullptr;
    double worstScore = 0;
    for (const OwnUnit& f : view.friends) {
        if (f.unit == &u || isBase(*f.unit) || isWall(*f.unit) || flies(*f.unit)) continue;
        const int missing = f.unit->livesinitial - f.unit->lives;
        if (missing <= 0) continue;
        const double score = missing / (distanceBetween(f.at, at(u)) + 200.0);
        if (score > worstScore) {
            worstScore = score;
            worst = f.unit;
        }
    }
    if (worst) return drive(view, u, at(*worst), kRepairReach, "mend");
    // No one to mend: keep behind the army.
    int n = 0;
    tv::Vec2 centre = armyCentre(view, n);
    if (n == 0) return {};
    if (threatsAt(view, centre) > 0 && view.base) centre = {(centre.x + view.base->x()) / 2, (centre.y + view.base->y()) / 2};
    return drive(view, u, centre, 150, "follow");
}

// A tower's place: between the base and the enemy, or beside the trucks' ore.
MovePlan towerPlan(Game& g, const BattleView& view, Unit& u) {
    for (const SeenEnemy& e : view.enemies)
        if (withinSquare(e.at, at(u), kTowerAlarm) && (!isAntiAir(u) || e.flies)) return {MoveKind::Deploy, at(u), at(u), "tower"};
    tv::Vec2 spot = at(u);
    if (view.base) {
        const tv::Vec2 b = at(*view.base);
        tv::Vec2 toward{0, 0};
        const SeenEnemy* target = nullptr;
        if (!attackGoal(g, view, u, toward, &target)) toward = {b.x + 1, b.y};
        const float d = std::max(1.0f, distanceBetween(toward, b));
        // Each tower a quarter turn from the last, so that they stand round the base, not on
        // each other.
        int placed = 0;
        for (Unit* o : view.own) placed += isDeployedTower(*o);
        const float turn = static_cast<float>((placed % 3) - (placed % 3 == 2 ? 3 : 0)) * 0.8f;
        const float ux = (toward.x - b.x) / d, uy = (toward.y - b.y) / d;
        const float rx = ux * std::cos(turn) - uy * std::sin(turn), ry = ux * std::sin(turn) + uy * std::cos(turn);
        spot = {b.x + rx * kTowerFromBase, b.y + ry * kTowerFromBase};
    }
    if (withinSquare(at(u), spot, kTowerSpotReach)) return {MoveKind::Deploy, at(u), at(u), "tower"};
    MovePlan p = drive(view, u, spot, 0, "tower");
    if (p.kind == MoveKind::Stay) p.kind = MoveKind::Deploy;
    return p;
}

// The guards: the few attackers nearest to a threatened base.
bool guardsBase(const BattleView& view, const Unit& u, const SeenEnemy** intruder) {
    if (!view.base) return false;
    const tv::Vec2 b = at(*view.base);
    const SeenEnemy* nearest = nullptr;
    for (const SeenEnemy& e : view.enemies)
        if (e.shootsBack && withinSquare(e.at, b, kBaseAlarm) && (!nearest || distanceBetween(e.at, b) < distanceBetween(nearest->at, b))) nearest = &e;
    if (!nearest) return false;
    int closer = 0;
    for (Unit* o : view.own)
        if (o != &u && isCombatant(*o) && distanceBetween(at(*o), b) < distanceBetween(at(u), b)) ++closer;
    if (closer >= kGuards) return false;
    *intruder = nearest;
    return true;
}

MovePlan airGunnerPlan(Game& g, const BattleView& view, Unit& u) {
    const SeenEnemy* best = nullptr;
    double bestScore = -1;
    for (const SeenEnemy& e : view.enemies) {
        bool guarded = false;
        for (const SeenEnemy& aa : view.enemies)
            if (aa.antiAir && withinSquare(aa.at, e.at, kAntiAirDanger)) guarded = true;
        if (guarded) continue;
        const double score = (e.value + (e.harvests ? 600 : 0)) / (distanceBetween(e.at, at(u)) + 300.0);
        if (score > bestScore) {
            bestScore = score;
            best = &e;
        }
    }
    if (best) return drive(view, u, best->at, kAirGunnerStandOff, "air strike");
    if (view.base) return drive(view, u, at(*view.base), 200, "air guard");
    return {};
}

// Near the enemy a gun unit picks, among the spots one move away, the one with the best shot
// (a clear line, no friend in the way) and the fewest enemy guns on it; with no shot left it
// only looks for cover. False when nothing is near enough to matter.
constexpr float kSpotSlides[] = {110, 220, 340};
constexpr int kSpotHeadings = 16;
constexpr double kExposureCost = 70;
constexpr float kSkirmishMargin = 450;

bool fightingSpot(Game& g, const BattleView& view, Unit& u, MovePlan& plan) {
    if (flies(u) || fireKindOf(u) != FireKind::Gun || u.damage < 0) return false;
    const float reach = shellModel(g, u).maxSlide();
    const tv::Vec2 from = at(u);
    bool near = false;
    for (const SeenEnemy& e : view.enemies) near = near || (!e.flies && distanceBetween(e.at, from) < reach + kSkirmishMargin);
    if (!near) return false;
    const std::vector<Obstacle> obstacles = shellObstacles(g, view, u);
    auto worth = [&](tv::Vec2 p) {
        const double shot = u.shots > 0 ? bestShotValueFrom(g, view, u, p, obstacles) : 0;
        return shot - kExposureCost * threatsAt(view, p);
    };
    const NavGrid& grid = *view.grid;
    double best = worth(from) + 1;  // staying is worth a little: the move is kept
    tv::Vec2 bestSpot = from;
    float bestSlide = 0;
    for (int h = 0; h < kSpotHeadings; ++h) {
        const float a = static_cast<float>(h) * 6.2831853f / kSpotHeadings;
        for (float slide : kSpotSlides) {
            const tv::Vec2 p{from.x + std::cos(a) * slide, from.y + std::sin(a) * slide};
            if (!grid.clearLine(from, p)) continue;
            const double w = worth(p);
            if (w > best) {
                best = w;
                bestSpot = p;
                bestSlide = slide;
            }
        }
    }
    if (u.shots > 0 && best <= kWorthFiring) return false;  // no shot anywhere near: close in
    plan.goal = bestSpot;
    plan.job = u.shots > 0 ? "firing spot" : "cover";
    if (bestSlide <= 0 || !pushToward(u, bestSpot, bestSlide, plan.release)) {
        plan.kind = MoveKind::Stay;
        return true;
    }
    plan.kind = MoveKind::Drive;
    return true;
}

// A kamikaze waits out of reach, by the base or behind the army, until a crowd of enemies is
// near enough to run into; then it drives into the middle of it.
constexpr float kKamikazeHunt = 1300;
constexpr float kKamikazeWait = 250;

MovePlan kamikazePlan(Game& g, const BattleView& view, Unit& u) {
    const SeenEnemy* best = nullptr;
    double bestWorth = kDetonationMargin;
    for (const SeenEnemy& e : view.enemies) {
        if (distanceBetween(e.at, at(u)) > kKamikazeHunt) continue;
        const double w = detonationWorthAt(view, u, e.at);
        if (w > bestWorth) {
            bestWorth = w;
            best = &e;
        }
    }
    if (best) return drive(view, u, best->at, 0, "kamikaze run");
    if (threatsAt(view, at(u)) == 0) return {};
    int n = 0;
    const tv::Vec2 centre = armyCentre(view, n);
    if (view.base) return drive(view, u, at(*view.base), kKamikazeWait, "kamikaze wait");
    if (n > 0) return drive(view, u, centre, kKamikazeWait, "kamikaze wait");
    return {};
}

// The ground to hold when outnumbered: the base, or without one the middle of the side's
// towers. False when the side has neither.
bool holdPoint(const BattleView& view, tv::Vec2& p) {
    if (view.base) {
        p = at(*view.base);
        return true;
    }
    int n = 0;
    p = {0, 0};
    for (Unit* o : view.own)
        if (isDeployedTower(*o)) {
            p.x += o->x();
            p.y += o->y();
            ++n;
        }
    if (n == 0) return false;
    p = {p.x / n, p.y / n};
    return true;
}

}  // namespace

bool pushToward(const Unit& u, tv::Vec2 to, float pixels, tv::Vec2& release) {
    const tv::Vec2 from = at(u);
    const float d = distanceBetween(from, to);
    if (d <= 0 || pixels <= kCancel / 2 || u.movePower <= 0) return false;
    const SlideModel body = unitModel(u);
    const float maxDrag = std::min(kDragReachX / std::max(1e-3f, std::fabs((to.x - from.x) / d)),
                                   kDragReachY / std::max(1e-3f, std::fabs((to.y - from.y) / d)));
    const float power = static_cast<float>(u.movePower);
    float push = body.pushFor(pixels);
    if (push < 0) push = body.pushFor(body.maxSlide() * 0.99f);
    float drag = std::min(push / power, maxDrag);
    release = {from.x + (to.x - from.x) / d * drag, from.y + (to.y - from.y) / d * drag};
    if (isShortDrag(from, release)) {
        // The shortest drag that counts as a move: the unit slides a little farther than asked.
        const float scale = kCancel / std::max(std::fabs(release.x - from.x), std::fabs(release.y - from.y));
        if (pixels * scale > pixels + 60) return false;
        release = {from.x + (release.x - from.x) * scale, from.y + (release.y - from.y) * scale};
    }
    return true;
}

MovePlan planMove(Game& g, const BattleView& view, Unit& u) {
    if (u.moves <= 0 || u.lives <= 0) return {};
    if (harvests(u)) return truckPlan(g, view, u);
    if (repairs(u)) return repairTankPlan(g, view, u);
    if (isMobileTower(u)) return towerPlan(g, view, u);
    if (flies(u)) return airGunnerPlan(g, view, u);
    if (isKamikaze(u)) return kamikazePlan(g, view, u);
    // Badly hit: back to a repair tank while one is about.
    if (u.lives <= u.livesinitial * kWoundedShare) {
        if (const Unit* mender = nearestOwn(view, u, repairs)) return drive(view, u, at(*mender), 120, "to repair");
    }
    // Outnumbered: the army holds the ground by its base, under the towers and near the repair
    // tanks, and lets the enemy come into its fire a few at a time.
    tv::Vec2 b;
    // Towers without a base are the only ground that fights for the army: it waits by them,
    // also once the enemy has shown itself, and fights what comes into their reach instead of
    // going out to meet it (until a dozen rounds pass without a shot).
    const bool holding = holdPoint(view, b) && waitingPays(g, view) && (outnumbered(g, view) || !view.base);
    MovePlan spot;
    if (fightingSpot(g, view, u, spot) && (!holding || withinSquare(spot.goal, b, kHoldReach))) return spot;
    const SeenEnemy* intruder = nullptr;
    if (guardsBase(view, u, &intruder)) return drive(view, u, intruder->at, fightingDistance(g, u), "guard");
    // With neither base nor towers and no enemy seen yet, the army lies in wait where it stands:
    // the enemy comes to it a few at a time instead of it running into them one by one.
    if (!holding && lyingInWaitPays(g, view) && !flies(u)) return {};
    if (holding && !isAntiAirGun(u)) {
        tv::Vec2 toward;
        const SeenEnemy* target = nullptr;
        if (!attackGoal(g, view, u, toward, &target)) toward = {b.x + 1, b.y};
        const float d = std::max(1.0f, distanceBetween(toward, b));
        const tv::Vec2 hold{b.x + (toward.x - b.x) / d * kRallyFromBase, b.y + (toward.y - b.y) / d * kRallyFromBase};
        if (distanceBetween(hold, at(u)) < kHoldSpread) return {};
        return drive(view, u, hold, kHoldSpread, "hold");
    }
    if (isAntiAirGun(u)) {
        const SeenEnemy* heli = nullptr;
        for (const SeenEnemy& e : view.enemies)
            if (e.flies && (!heli || distanceBetween(e.at, at(u)) < distanceBetween(heli->at, at(u)))) heli = &e;
        if (heli) return drive(view, u, heli->at, 350, "anti-air");
        if (view.base) return drive(view, u, at(*view.base), 300, "anti-air guard");
        return {};
    }
    tv::Vec2 goal;
    const SeenEnemy* target = nullptr;
    if (!attackGoal(g, view, u, goal, &target)) return {};
    const float fight = fightingDistance(g, u);
    const bool close = target && distanceBetween(target->at, at(u)) < kEngageReach;
    int army = 0;
    const tv::Vec2 centre = armyCentre(view, army);
    if (!close && army < kAttackArmy && view.base && waitingPays(g, view)) {
        // Too few to go out: gather between the base and the enemy.
        const tv::Vec2 b = at(*view.base);
        const float d = std::max(1.0f, distanceBetween(goal, b));
        const tv::Vec2 rally{b.x + (goal.x - b.x) / d * kRallyFromBase, b.y + (goal.y - b.y) / d * kRallyFromBase};
        return drive(view, u, rally, 120, "rally");
    }
    // Together: nobody runs far ahead of the army, unless it is already fighting.
    if (!close && army > 1 && distanceBetween(at(u), goal) < distanceBetween(centre, goal) - kLeadAllowed) return {};
    return drive(view, u, goal, target ? fight : 0, "attack");
}

}  // namespace tarvoss
