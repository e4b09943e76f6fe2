// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/BaseRaid.h"

#include <cmath>
#include <limits>

#include "ai/veteran/Ballistics.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"

namespace tarvoss {

namespace {

// The waiting place: beyond what most of the base's guards and trucks see, and near enough
// that the strike's glide ends in reach of the base, or close enough for a second turn's shots.
constexpr float kWaitFromBase = 1350;
constexpr float kArrived = 250;     // a gunner this much farther out counts as there
constexpr float kEnemySight = 750;  // a waiting place this near an enemy in sight would be seen
constexpr double kSeenCost = 3000;  // pixels of detour worth one enemy fewer by the waiting place
constexpr float kWorldMargin = 150;
constexpr int kWaitHeadings = 24;
constexpr float kHomeStandOff = 200;

tv::Vec2 at(const Unit& u) { return {u.x(), u.y()}; }

bool isEnemyBase(const SeenEnemy& e) {
    const UnitSpec* row = e.looksLike.row();
    return row && row->isBase;
}

std::vector<Unit*> gunnersOf(const BattleView& view) {
    std::vector<Unit*> out;
    for (Unit* u : view.own)
        if (flies(*u)) out.push_back(u);
    return out;
}

tv::Vec2 middleOf(const std::vector<Unit*>& units) {
    tv::Vec2 m{0, 0};
    for (const Unit* u : units) {
        m.x += u->x();
        m.y += u->y();
    }
    const float n = static_cast<float>(std::max<std::size_t>(1, units.size()));
    return {m.x / n, m.y / n};
}

bool insideWorld(const Game& g, tv::Vec2 p) {
    const WorldLimits& w = g.battle.worldLimits;
    return p.x >= w.XMin + kWorldMargin && p.y >= w.YMin + kWorldMargin && p.x <= w.XMax - kWorldMargin &&
           p.y <= w.YMax - kWorldMargin;
}

// How near the base the strike's glide stops: well inside the shell's reach.
float strikeDistance(Game& g, const Unit& gunner) { return std::min(260.0f, shellModel(g, gunner).maxSlide() * 0.5f); }

struct RaidState {
    const SeenEnemy* target = nullptr;
    std::vector<Unit*> flight;
    bool underWay = false;    // the flight is complete, or one of it is out there already
    bool allArrived = false;  // every gunner waits by the base: this is the turn to go in
};

// At the waiting place or nearer the base.
bool byTheBase(const Unit& u, tv::Vec2 target) { return distanceBetween(at(u), target) <= kWaitFromBase + kArrived; }

RaidState raidState(const BattleView& view) {
    RaidState r;
    r.target = raidTarget(view);
    if (!r.target) return r;
    r.flight = gunnersOf(view);
    r.allArrived = !r.flight.empty();
    bool committed = false;
    for (const Unit* u : r.flight) {
        committed = committed || byTheBase(*u, r.target->at);
        r.allArrived = r.allArrived && byTheBase(*u, r.target->at);
    }
    r.underWay = committed || static_cast<int>(r.flight.size()) >= kRaidFlight;
    return r;
}

// On the ring round the base, inside the battlefield, the point nearest the flight that the
// fewest enemies in sight stand near; chosen afresh each turn as the flight sees more.
tv::Vec2 waitingPlace(const Game& g, const BattleView& view, tv::Vec2 target, tv::Vec2 flight) {
    tv::Vec2 best = target;
    double bestCost = std::numeric_limits<double>::max();
    for (int h = 0; h < kWaitHeadings; ++h) {
        const float a = static_cast<float>(h) * 6.2831853f / kWaitHeadings;
        const tv::Vec2 p{target.x + std::cos(a) * kWaitFromBase, target.y + std::sin(a) * kWaitFromBase};
        if (!insideWorld(g, p)) continue;
        double cost = distanceBetween(p, flight);
        for (const SeenEnemy& e : view.enemies)
            if (!isEnemyBase(e) && withinSquare(e.at, p, kEnemySight)) cost += kSeenCost;
        if (cost < bestCost) {
            bestCost = cost;
            best = p;
        }
    }
    return best;
}

}  // namespace

const SeenEnemy* raidTarget(const BattleView& view) {
    tv::Vec2 home{0, 0};
    if (view.base) home = at(*view.base);
    else if (!view.own.empty()) home = middleOf(view.own);
    const SeenEnemy* best = nullptr;
    for (const SeenEnemy& e : view.enemies)
        if (isEnemyBase(e) && (!best || distanceBetween(e.at, home) < distanceBetween(best->at, home))) best = &e;
    return best;
}

std::optional<MovePlan> raidPlan(Game& g, const BattleView& view, Unit& gunner) {
    const RaidState r = raidState(view);
    if (!r.target) return std::nullopt;
    if (!r.underWay) {
        if (!view.base) return std::nullopt;
        return glideToward(gunner, at(*view.base), kHomeStandOff, "raid gathers");
    }
    if (r.allArrived) return glideToward(gunner, r.target->at, strikeDistance(g, gunner), "raid strikes");
    if (byTheBase(gunner, r.target->at)) return MovePlan{};  // waits for the rest
    return glideToward(gunner, waitingPlace(g, view, r.target->at, middleOf(r.flight)), 0, "raid flies");
}

bool holdsFireForRaid(Game& g, const BattleView& view, const Unit& u) {
    if (!flies(u)) return false;
    const RaidState r = raidState(view);
    return r.allArrived && u.moves > 0 && distanceBetween(at(u), r.target->at) > strikeDistance(g, u) + kArrived;
}

}  // namespace tarvoss
