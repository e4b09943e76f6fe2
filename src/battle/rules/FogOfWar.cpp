// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/FogOfWar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/model/Terrain.h"

namespace tarvoss {

namespace {

// Units fade out from kUnitNear R to 130 R, terrain and ore from kTerrainNear V to 150 V.
constexpr double kUnitFar = 130;
constexpr double kTerrainFar = 150;
constexpr double kFade = 200;

bool live(const Unit& u) { return u.lives > 0; }
// The ghost is always drawn see-through, at the opacity it was made with.
float ownOpacity(const Unit& u) { return u.type.row() ? u.type.row()->alpha : 1.0f; }

// What an onlooker makes of one object: shown or not, and how opaque. The battle's own fog
// writes it into the object; a watched computer turn only draws with it.
struct Sight {
    bool visible = true;
    float alpha = 1;
};

void raiseTo(Sight& sight, double opacity) {
    if (opacity < 0) return;
    sight.visible = true;
    sight.alpha = static_cast<float>(std::max<double>(opacity, sight.alpha));
}

constexpr Sight kHidden{false, 0};

// A friendly live unit that looks out: where it stands and how far it sees.
struct Observer {
    float x, y;
    double vision;
};

AllianceKey sideOf(const Game& g, Colour onlooker) { return allianceKeyOf(g.battle.colour(onlooker).team); }

// The observers, found once per pass rather than asked again for every pair.
std::vector<Observer> observersOf(Game& g, Colour turn) {
    const AllianceKey key = sideOf(g, turn);
    std::vector<Observer> observers;
    observers.reserve(static_cast<std::size_t>(g.battle.tankObjects.size()));
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view && live(*u) && (u->colour == turn || u->team == key))
            observers.push_back({u->x(), u->y(), static_cast<double>(u->vision)});
    return observers;
}

// Each record ends with the highest opacity any observer gives it; once fully seen, no other
// observer can add to that.
Sight unitSight(Game& g, const Unit& seen, Colour turn, AllianceKey key,
                const std::vector<Observer>& observers) {
    Sight sight{true, ownOpacity(seen)};
    const bool friendly = seen.colour == turn || seen.team == key;
    if (!friendly && live(seen) && !isBase(seen)) sight = kHidden;
    if (seen.colour == turn || !live(seen)) return sight;
    const tv::DisplayObject& view = *seen.view;
    for (const Observer& o : observers) {
        double reach = o.vision / seen.stealth;
        raiseTo(sight, sightOpacity(view.x - o.x, view.y - o.y, kUnitNear * reach, kUnitFar * reach, kFade * reach));
        if (sight.alpha >= 1) break;
    }
    return sight;
}

// Trees, rocks and ore deposits: hidden unless a friendly live unit sees them.
Sight terrainSight(const tv::DisplayObject& piece, const std::vector<Observer>& observers) {
    Sight sight = kHidden;
    for (const Observer& o : observers) {
        raiseTo(sight, sightOpacity(piece.x - o.x, piece.y - o.y, kTerrainNear * o.vision, kTerrainFar * o.vision,
                                    kFade * o.vision));
        if (sight.alpha >= 1) break;
    }
    return sight;
}

// Works out what the onlooker's side sees and hands each object with its sight to apply.
template <class Apply>
void eachSight(Game& g, Colour onlooker, Apply apply) {
    const std::vector<Observer> observers = observersOf(g, onlooker);
    const AllianceKey key = sideOf(g, onlooker);
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view) apply(*u->view, unitSight(g, *u, onlooker, key, observers));
    for (TerrainPiece& t : g.battle.treeObjects)
        if (t.view) apply(*t.view, terrainSight(*t.view, observers));
    for (OreDeposit& d : g.battle.oreObjects)
        if (d.view) apply(*d.view, terrainSight(*d.view, observers));
}

tv::Sprite* spriteOf(const Unit& u) {
    if (!u.view || u.view->kind() != tv::DisplayKind::Sprite) return nullptr;
    return static_cast<tv::Sprite*>(u.view.get());
}

}  // namespace

double sightOpacity(double dx, double dy, double near, double far, double fade) {
    double d = std::max(std::fabs(dx), std::fabs(dy));
    if (d <= near) return 1;
    if (d <= far) return 1 - d / fade;
    return -1;
}

void setTruckAnimations(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !harvests(*u)) continue;
        tv::Sprite* sprite = spriteOf(*u);
        for (const OreDeposit& d : g.battle.oreObjects) {
            if (live(*u) && atDeposit(*u, d)) {
                if (sprite) sprite->play();
                break;
            }
            if (sprite) sprite->pause();
        }
    }
}

void fogOfWar(Game& g) {
    if (g.battle.FogOfWarFlag == 1)
        eachSight(g, g.battle.WhoseTurn, [](tv::DisplayObject& obj, const Sight& sight) {
            obj.isVisible = sight.visible;
            obj.alpha = sight.alpha;
        });
    setTruckAnimations(g);
}

void drawFogFor(Game& g, Colour onlooker) {
    if (g.battle.FogOfWarFlag != 1) return;
    eachSight(g, onlooker, [](tv::DisplayObject& obj, const Sight& sight) {
        obj.drawnAlpha = sight.visible ? sight.alpha : 0;
    });
}

void clearDrawnFog(Game& g) {
    eachSight(g, g.battle.WhoseTurn, [](tv::DisplayObject& obj, const Sight&) { obj.drawnAlpha = -1; });
}

void drawWithoutFog(Game& g) {
    if (g.battle.FogOfWarFlag != 1) return;
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view && live(*u)) u->view->drawnAlpha = ownOpacity(*u);
    for (TerrainPiece& t : g.battle.treeObjects)
        if (t.view) t.view->drawnAlpha = 1;
    for (OreDeposit& d : g.battle.oreObjects)
        if (d.view) d.view->drawnAlpha = 1;
}

void decoyFlagUpdate(Game& g) {
    for (DecoyLabel& label : g.battle.addDecoy) {
        if (!label.view) continue;
        const UnitPtr* unit = g.battle.tankObjects.find(label.tankId);
        if (!unit || !*unit || !(*unit)->view) continue;
        const Unit& u = **unit;
        label.view->x = u.x();
        label.view->y = u.y();
        label.view->alpha = u.alpha();
        label.view->isVisible = label.colour == g.battle.WhoseTurn && u.isVisible();
    }
}

}  // namespace tarvoss
