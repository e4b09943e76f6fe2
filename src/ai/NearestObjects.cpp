// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/NearestObjects.h"

#include <cmath>
#include <string>
#include <string_view>

#include "battle/model/Catalogue.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

bool isHeli(const Unit& t) { return flies(t); }

// Keeps the candidate when it is strictly nearer, so on a tie the first in list order stays.
void consider(Nearest& best, float ux, float uy, float ox, float oy, int index) {
    // The offset runs from the object to the unit: a unit at (500, 300) and an object at (380,
    // 340) give (120, -40), a distance of 160.
    const float dx = ux - ox, dy = uy - oy;
    const float distance = std::fabs(dx) + std::fabs(dy);
    // An empty result takes the first candidate at any distance, because index 0 means nothing
    // found; the callers therefore count from 1.
    if (best.found() && distance >= std::fabs(best.dx) + std::fabs(best.dy)) return;
    best.dx = dx;
    best.dy = dy;
    best.index = index;
}

struct Sides {
    Colour colour;    // the colour in turn
    AllianceKey key;  // its alliance, if it has one

    // Unlike enemy(), this accepts dead units, so the caller tests lives itself.
    bool friendly(const Unit& t) const { return t.colour == colour || t.team == key; }
    bool enemy(const Unit& t) const { return t.colour != colour && t.lives > 0 && t.team != key; }
};

void searchUnits(const Game& g, const Unit& u, const Sides& sides, Surroundings& s) {
    const float ux = u.x(), uy = u.y();
    const auto& units = g.battle.tankObjects;
    for (int id = 1; id <= units.size(); ++id) {
        const UnitPtr& p = units[id];
        if (!p || !p->view || isSpentTower(*p)) continue;
        const Unit& t = *p;
        const float tx = t.x(), ty = t.y();
        const bool self = &t == &u;
        if (sides.enemy(t)) {
            // A seen enemy competes in both searches, so the seen result is never nearer than the
            // one that ignores sight.
            const bool seen = t.alpha() > 0;
            if (isHeli(t)) {
                if (seen) consider(s.seenHeli, ux, uy, tx, ty, id);
                consider(s.heli, ux, uy, tx, ty, id);
            } else {
                if (seen) consider(s.seenEnemy, ux, uy, tx, ty, id);
                consider(s.enemy, ux, uy, tx, ty, id);
            }
            if (harvests(t)) consider(s.enemyTruck, ux, uy, tx, ty, id);
        }
        // Allies' units don't count here. When u itself is damaged it lies at distance 0, so no
        // unit elsewhere can displace it.
        if (t.colour == sides.colour && t.lives < t.livesinitial && t.removeN < 3 && !isHeli(t))
            consider(s.damaged, ux, uy, tx, ty, id);
        if (t.colour == sides.colour && isBase(t) && t.removeN < 3) consider(s.ownBase, ux, uy, tx, ty, id);
        // Without the self test, u would win its own search at distance 0.
        if (sides.friendly(t) && t.lives > 0 && !self) {
            if (!isBase(t)) consider(s.friendUnit, ux, uy, tx, ty, id);
            if (repairs(t)) consider(s.repairTank, ux, uy, tx, ty, id);
        }
    }
}

void searchOre(const Game& g, const Unit& u, Surroundings& s) {
    const auto& deposits = g.battle.oreObjects;
    for (int id = 1; id <= deposits.size(); ++id) {
        const OreDeposit& d = deposits[id];
        if (d.view && d.ore > 0) consider(s.ore, u.x(), u.y(), d.view->x, d.view->y, id);
    }
}

}  // namespace

bool Nearest::within(float d) const { return std::fabs(dx) < d && std::fabs(dy) < d; }
// Not the exact opposite of within(): an offset of exactly d on one axis and less on the other
// fails both. With d = 100, (120, -40) is beyond but not farFrom. An unfound result's 99999 counts
// as beyond and farFrom for ordinary distances.
bool Nearest::beyond(float d) const { return std::fabs(dx) > d || std::fabs(dy) > d; }
bool Nearest::farFrom(float d) const { return std::fabs(dx) > d && std::fabs(dy) > d; }

// A unit without a view has no position to measure from, so every result stays unfound.
Surroundings nearestObjects(const Game& g, const Unit& u) {
    Surroundings s;
    if (!u.view) return s;
    const Sides sides{g.battle.WhoseTurn, allianceKey(g)};
    searchOre(g, u, s);
    searchUnits(g, u, sides, s);
    return s;
}

}  // namespace tarvoss
