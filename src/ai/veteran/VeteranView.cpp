// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranView.h"

#include <algorithm>
#include <cmath>

#include "ai/SeenEnemy.h"
#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/UnitType.h"
#include "battle/rules/FogOfWar.h"
#include "economy/PriceList.h"

namespace tarvoss {

namespace {

constexpr int kBaseWorth = 3000;
constexpr int kWallWorth = 60;
constexpr float kGunReach = 400;  // a gun's shell carries about this far and more with range

// The row the unit's picture belongs to: its own, a decoy's the one it passes for.
UnitType apparentType(const Unit& u) {
    const UnitSpec* row = u.type.row();
    if (const UnitSpec* looks = row ? unitSpec(row->lookLike) : nullptr) return UnitType(*looks, UnitForm::Standing);
    return u.type;
}

SeenEnemy seenAs(Unit& u) {
    SeenEnemy e;
    e.unit = &u;
    e.id = u.id;
    e.at = {u.x(), u.y()};
    e.looksLike = apparentType(u);
    const UnitSpec* row = e.looksLike.row();
    const int full = row ? row->lives : 1;
    e.livesGuess = u.damageObj != DamageMark::None ? std::max(1, (full + 1) / 2) : full;
    e.value = worthOf(e.looksLike);
    e.flies = row && row->flies;
    e.antiAir = row && row->antiAir;
    e.harvests = row && row->harvests;
    // A tower still on its wheels has not been set up and cannot fire; its picture shows it,
    // so its form is no secret (a decoy is never a tower, and its form tells nothing).
    const bool mobileTower = u.type.form() == UnitForm::Mobile;
    e.shootsBack = row && row->damage > 0 && (row->shots > 0 || row->deployedShots > 0) && !e.antiAir && !mobileTower;
    e.threatReach = kGunReach + 100.0f * static_cast<float>(row ? std::max(0, row->range) : 0);
    e.halfSize = innerHalf(u);
    return e;
}

}  // namespace

float outerHalf(const Unit& u) {
    if (!u.view) return 0;
    return std::max(u.view->width() * std::fabs(u.view->xScale), u.view->height() * std::fabs(u.view->yScale)) / 2;
}

float innerHalf(const Unit& u) {
    if (!u.view) return 0;
    return std::min(u.view->width() * std::fabs(u.view->xScale), u.view->height() * std::fabs(u.view->yScale)) / 2;
}

int worthOf(std::string_view type) {
    const UnitSpec* row = unitSpec(type);
    if (row && row->isBase) return kBaseWorth;
    if (row && row->isWall) return kWallWorth;
    std::string_view plain = type.substr(0, 6);
    if (const PriceEntry* p = priceOf(plain)) return p->price;
    return 100;
}

tv::Vec2 deploymentPoint(const Game& g, Colour colour) {
    const ColourState& c = g.battle.colour(colour);
    return {c.deployX, c.deployY};
}

BattleView viewOf(Game& g) {
    fogOfWar(g);
    BattleView v;
    v.colour = g.battle.WhoseTurn;
    for (const UnitPtr& p : g.battle.tankObjects) {
        if (!p || !p->view || p->lives <= 0 || isSpentTower(*p)) continue;
        Unit& u = *p;
        if (isFriendly(g, u)) {
            v.friends.push_back({&u, {u.x(), u.y()}, outerHalf(u)});
            if (u.colour == v.colour) {
                if (isBase(u)) v.base = &u;
                else if (!isWall(u)) v.own.push_back(&u);
            }
        } else if (isSeenEnemy(g, u)) {
            v.enemies.push_back(seenAs(u));
        }
    }
    v.grid = &currentGrid(g);
    return v;
}

}  // namespace tarvoss
