// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/Scouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

// Keeps a record for each Veteran colour of last enemy sightings, ore deposits and scouted map
// cells, and answers questions from it. updateScouting folds the current view into the SideIntel
// kept in the battle's memory, and the other functions read that same record, so their answers are
// as fresh as the last update. intelOf sizes the cell grid on first access, whichever function
// asks first. scoutingGoal is more than a query: it can clear the scouted flags.
constexpr float kScoutCell = 400;
constexpr double kOutnumbered = 1.3;
// A place counts as looked at well inside the fog's full sight, so that a unit standing there
// would have been seen.
constexpr float kUnitSightShare = 0.8f * static_cast<float>(kUnitNear);
constexpr float kTerrainSightShare = 0.9f * static_cast<float>(kTerrainNear);


SideIntel& intelOf(Game& g, Colour colour) {
    SideIntel& s = veteranMemory(g).intel[colour];
    // Zero columns mark a record not set up yet. Rounding up covers the strip left at the edge: a
    // width of 2100 gives 5.25, so 6 columns.
    if (s.cols == 0) {
        const WorldLimits& w = g.battle.worldLimits;
        s.cols = std::max(1, static_cast<int>(std::ceil(w.XMax / kScoutCell)));
        s.rows = std::max(1, static_cast<int>(std::ceil(w.YMax / kScoutCell)));
        s.scouted.assign(static_cast<std::size_t>(s.cols * s.rows), 0);
    }
    return s;
}

tv::Vec2 cellCentre(const SideIntel& s, int cx, int cy) {
    return {(static_cast<float>(cx) + 0.5f) * kScoutCell, (static_cast<float>(cy) + 0.5f) * kScoutCell};
}

// A deposit that has left the map was emptied; the side knows once it has looked at its place.
void updateDeposits(Game& g, const BattleView& view, SideIntel& s) {
    const auto& ores = g.battle.oreObjects;
    if (s.deposits.size() < static_cast<std::size_t>(ores.size())) s.deposits.resize(static_cast<std::size_t>(ores.size()));
    for (int i = 1; i <= ores.size(); ++i) {
        const OreDeposit& d = ores[i];
        KnownDeposit& k = s.deposits[static_cast<std::size_t>(i - 1)];
        if (!d.view) continue;
        // An x of -500 or less means the deposit is off the map. Its last place then stays in
        // k.at, which the sight test below compares with.
        if (d.view->x > -500) {
            k.at = {d.view->x, d.view->y};
            continue;
        }
        for (const OwnUnit& f : view.friends)
            if (withinSquare(f.at, k.at, static_cast<float>(f.unit->vision * kTerrainNear))) k.empty = true;
    }
}

}  // namespace

void updateScouting(Game& g, const BattleView& view) {
    SideIntel& s = intelOf(g, view.colour);
    updateDeposits(g, view, s);
    // The values fill LastSighting by position, so fights takes shootsBack. Anti-air units and
    // towers still on wheels are remembered as places to go, but add nothing to
    // knownEnemyStrength.
    for (const SeenEnemy& e : view.enemies) s.lastSeen[e.id] = {e.at, e.flies, e.shootsBack, e.value, e.unit->colour};
    s.enemySeen = s.enemySeen || !view.enemies.empty();
    for (auto it = s.lastSeen.begin(); it != s.lastSeen.end();) {
        // One seen destroyed (its wreck burns in sight) is gone for good.
        const UnitPtr* u = g.battle.tankObjects.find(it->first);
        // An enemy destroyed while invisible (alpha 0) stays on record until a friend's sight
        // covers its last place.
        if (u && *u && (*u)->lives <= 0 && (*u)->alpha() > 0) it = s.lastSeen.erase(it);
        else ++it;
    }
    // A last sighting that is not in sight now, where a friend looks, has moved on.
    std::set<int> inSight;
    for (const SeenEnemy& e : view.enemies) inSight.insert(e.id);
    for (const OwnUnit& f : view.friends) {
        const float sight = static_cast<float>(f.unit->vision);
        for (auto it = s.lastSeen.begin(); it != s.lastSeen.end();) {
            // Without the inSight test, enemies recorded a moment ago would be dropped as soon as
            // a friend stood near them.
            if (!inSight.count(it->first) && distanceBetween(it->second.at, f.at) < sight * kUnitSightShare) {
                it = s.lastSeen.erase(it);
            } else {
                ++it;
            }
        }
        const float reach = sight * kTerrainSightShare;
        // Only cells the reach can touch are tried, clamped to the grid. With x at 1000 and a
        // reach of 500, columns 1 (500 / 400) to 3 (1500 / 400) are tested.
        const int x0 = std::max(0, static_cast<int>((f.at.x - reach) / kScoutCell));
        const int x1 = std::min(s.cols - 1, static_cast<int>((f.at.x + reach) / kScoutCell));
        const int y0 = std::max(0, static_cast<int>((f.at.y - reach) / kScoutCell));
        const int y1 = std::min(s.rows - 1, static_cast<int>((f.at.y + reach) / kScoutCell));
        // A cell is judged by its centre alone, so it is marked whole or not at all.
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                if (distanceBetween(cellCentre(s, cx, cy), f.at) < reach) s.scouted[static_cast<std::size_t>(cy * s.cols + cx)] = 1;
    }
}

// Two passes share best, whose starting maximum means nothing found yet. When the result is false,
// goal is left as the caller set it.
bool scoutingGoal(Game& g, const BattleView& view, tv::Vec2 from, bool flies, tv::Vec2& goal) {
    SideIntel& s = intelOf(g, view.colour);
    float best = std::numeric_limits<float>::max();
    for (const auto& [id, seen] : s.lastSeen) {
        if (seen.flies && !flies) continue;
        if (distanceBetween(seen.at, from) < best) {
            best = distanceBetween(seen.at, from);
            goal = seen.at;
        }
    }
    // Any usable sighting wins over unscouted cells, however near those are.
    if (best < std::numeric_limits<float>::max()) return true;
    const NavGrid& grid = *view.grid;
    for (int cy = 0; cy < s.rows; ++cy)
        for (int cx = 0; cx < s.cols; ++cx) {
            if (s.scouted[static_cast<std::size_t>(cy * s.cols + cx)]) continue;
            const tv::Vec2 c = cellCentre(s, cx, cy);
            // Cells closed at their centre are no goal for a ground unit. If only such cells
            // remain unscouted, the function returns false and the flags stay as they are.
            if (!flies && !grid.openAt(c)) continue;
            if (distanceBetween(c, from) < best) {
                best = distanceBetween(c, from);
                goal = c;
            }
        }
    if (best < std::numeric_limits<float>::max()) return true;
    // Every part has been looked at and the enemy is still somewhere: it has moved since, so
    // the side starts looking afresh.
    if (std::find(s.scouted.begin(), s.scouted.end(), 0) == s.scouted.end()) {
        // The recursion goes one level deep at most: the flags are now all 0, so the check above
        // cannot succeed a second time.
        std::fill(s.scouted.begin(), s.scouted.end(), 0);
        return scoutingGoal(g, view, from, flies, goal);
    }
    return false;
}

}  // namespace tarvoss

namespace tarvoss {

// Sums each enemy colour apart and returns the largest sum, not the total: colours worth 900 and
// 600 give 900. With nothing known it is 0.
int knownEnemyStrength(Game& g, const BattleView& view) {
    std::map<Colour, int> byColour;
    for (const auto& [id, seen] : intelOf(g, view.colour).lastSeen)
        if (seen.fights) byColour[seen.colour] += seen.value;
    int strongest = 0;
    for (const auto& [colour, sum] : byColour) strongest = std::max(strongest, sum);
    return strongest;
}

bool enemyEverSeen(Game& g, const BattleView& view) { return intelOf(g, view.colour).enemySeen; }

const std::vector<KnownDeposit>& knownDeposits(Game& g, const BattleView& view) { return intelOf(g, view.colour).deposits; }

// A place of exactly (0, 0) is treated as none recorded, so such an entry does not count as full.
bool thoughtFull(const KnownDeposit& d) { return !d.empty && !(d.at.x == 0 && d.at.y == 0); }

bool outnumbered(Game& g, const BattleView& view) {
    double own = 0;
    for (const Unit* u : view.own) {
        const bool fighter = !harvests(*u) && !repairs(*u) && u->type.form() != UnitForm::Mobile;
        // Worth shrinks with lost lives. Multiplying first matters in whole numbers: 500 with 3 of
        // 4 lives gives 1500 / 4 = 375, while 3 / 4 alone would be 0.
        if (fighter && u->damage > 0) own += worthOf(u->type) * std::max(0, u->lives) / std::max(1, u->livesinitial);
    }
    // The enemy's worth is not reduced for damage. Own fighters worth 1000 are outnumbered only
    // above 1300.
    return knownEnemyStrength(g, view) > own * kOutnumbered;
}

}  // namespace tarvoss
