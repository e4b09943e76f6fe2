/*
 * Works out what the colour in turn sees and writes it into the display objects as visibility and
 * alpha. With the fog on, fogOfWar puts the units into a starting state, then lets friendly live
 * units raise what lies in their sight; trees, rocks and ore are hidden and raised piece by piece
 * in the same way. The result rests on WhoseTurn, so the turn must have passed on before the call.
 * Decoy labels copy position and alpha from their units and are brought up to date separately.
 */
#include "battle/turns/FogOfWar.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"

namespace tarvoss {

namespace {

// Units: fully seen within 90 R, fading out to 130 R, with R = vision / stealth.
constexpr double kUnitNear = 90, kUnitFar = 130;
// Terrain and ore: fully seen within 80 V, fading out to 150 V, with V = vision.
constexpr double kTerrainNear = 80, kTerrainFar = 150;
constexpr double kFade = 200;
constexpr float kGhostAlpha = 0.7f;  // the ghost tank is always drawn see-through
constexpr float kHarvestReach = 150;

bool live(const Unit& u) { return u.lives > 0; }

// Keeps the highest opacity offered, so the order of the observers does not matter; a negative
// value means out of sight and changes nothing.
void raiseTo(tv::DisplayObject& obj, double opacity) {
    if (opacity < 0) return;
    obj.isVisible = true;
    obj.alpha = static_cast<float>(std::max<double>(opacity, obj.alpha));
}

void hide(tv::DisplayObject& obj) {
    obj.isVisible = false;
    obj.alpha = 0;
}

void resetUnits(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !u->view) continue;
        u->isVisible() = true;
        u->alpha() = u->type == "Tank05" ? kGhostAlpha : 1.0f;
        // Only live enemies start hidden and wait for uncoverUnits; enemy bases and dead units
        // stay in view.
        if (!isFriendly(g, *u) && live(*u) && u->type != "Base") hide(*u->view);
    }
}

void uncoverUnits(Game& g) {
    const auto& units = g.battle.tankObjects;
    for (const UnitPtr& seen : units) {
        if (!seen || !seen->view || seen->colour == g.battle.WhoseTurn || !live(*seen)) continue;
        for (const UnitPtr& observer : units) {
            if (!observer || !observer->view || !isFriendly(g, *observer) || !live(*observer)) continue;
            // Vision 2 against stealth 1 gives R = 2: fully seen up to 180, fading up to 260.
            double reach = observer->vision / seen->stealth;
            raiseTo(*seen->view, sightOpacity(seen->x() - observer->x(), seen->y() - observer->y(),
                                              kUnitNear * reach, kUnitFar * reach, kFade * reach));
        }
    }
}

// Trees, rocks and ore deposits: hidden unless a friendly live unit sees them.
void uncoverTerrainPiece(Game& g, tv::DisplayObject& piece) {
    hide(piece);
    for (const UnitPtr& observer : g.battle.tankObjects) {
        if (!observer || !observer->view || !isFriendly(g, *observer) || !live(*observer)) continue;
        double reach = observer->vision;
        raiseTo(piece, sightOpacity(piece.x - observer->x(), piece.y - observer->y(), kTerrainNear * reach,
                                    kTerrainFar * reach, kFade * reach));
    }
}

// The reach is a square, edges included: a truck 150 off on both axes still counts, while an
// emptied deposit does not.
bool nearDeposit(const Unit& truck, const OreDeposit& d) {
    return d.view && d.ore > 0 && std::fabs(truck.x() - d.view->x) <= kHarvestReach &&
           std::fabs(truck.y() - d.view->y) <= kHarvestReach;
}

tv::Sprite* spriteOf(const Unit& u) {
    if (!u.view || u.view->kind() != tv::DisplayKind::Sprite) return nullptr;
    return static_cast<tv::Sprite*>(u.view.get());
}

}  // namespace

double sightOpacity(double dx, double dy, double near, double far, double fade) {
    // The larger axis offset is the distance, so sight is square. For a unit at R = 1, 90 gives 1,
    // 100 gives 0.5, 130 gives 0.35, and 131 gives -1, out of sight.
    double d = std::max(std::fabs(dx), std::fabs(dy));
    if (d <= near) return 1;
    if (d <= far) return 1 - d / fade;
    return -1;
}

void setTruckAnimations(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || u->type != "Tank20") continue;
        tv::Sprite* sprite = spriteOf(*u);
        for (const OreDeposit& d : g.battle.oreObjects) {
            if (live(*u) && nearDeposit(*u, d)) {
                if (sprite) sprite->play();
                // Without the break, a deposit out of reach later in the list would pause the
                // sprite again.
                break;
            }
            if (sprite) sprite->pause();
        }
    }
}

void fogOfWar(Game& g) {
    if (g.battle.FogOfWarFlag == 1) {
        resetUnits(g);
        uncoverUnits(g);
        for (TerrainPiece& t : g.battle.treeObjects)
            if (t.view) uncoverTerrainPiece(g, *t.view);
        for (OreDeposit& d : g.battle.oreObjects)
            if (d.view) uncoverTerrainPiece(g, *d.view);
    }
    setTruckAnimations(g);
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
