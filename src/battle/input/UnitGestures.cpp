// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/UnitGestures.h"

#include "battle/input/Camera.h"
#include "battle/input/DragGesture.h"
#include "battle/input/UnitHold.h"
#include "battle/rules/AreaFire.h"
#include "battle/rules/Detonation.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/Movement.h"
#include "battle/rules/Projectile.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

// Turns touches on a unit into moves and shots. The drag handlers first check that the unit's
// colour is in turn, that the mode fits (armed 0 to move, 1 to fire) and that it has a view, and
// return false if not. They then pass the event to followDrag with a DragSteps table, which says
// when the unit is ready, what a drag draws and what the release does. tankShoot3 uses no drag and
// hands the world point straight on.
constexpr tv::Color kMoveLineColour{0, 0, 0};
constexpr tv::Color kAimLineColour{255, 0, 0};

bool inMoveMode(const Game& g, const Unit& u) { return u.colour == g.battle.WhoseTurn && g.battle.armed == 0; }

// followDrag asks this again on each move and at the release, so a unit that loses its last life
// during the drag no longer acts.
bool canMove(const Unit& u) { return u.moves > 0 && u.lives > 0; }

tv::Vec2 centreOf(const Unit& u) { return {u.x(), u.y()}; }

// ---- moving ---------------------------------------------------------------------------------

void showPush(Game& g, Unit& u, tv::Vec2 finger) { drawDragLine(g, finger, centreOf(u), kMoveLineColour); }

void showGlide(Game& g, Unit& u, tv::Vec2 finger) {
    // Must run first: glideDestination is not given the finger, and the line ends at the
    // destination it reports.
    aimGlide(g, u, finger);
    drawDragLine(g, centreOf(u), glideDestination(g, u), kMoveLineColour);
}

// The values go by position, so their order must match the fields of DragSteps.
constexpr DragSteps kPushSteps{canMove, movesText, true, false, "move cancelled", showPush, pushToward};
constexpr DragSteps kGlideSteps{canMove, movesText, false, false, "move cancelled", showGlide, glideToward};

// ---- firing ---------------------------------------------------------------------------------

void showAim(Game& g, Unit& u, tv::Vec2 finger) { drawDragLine(g, centreOf(u), finger, kAimLineColour); }

void showAreaAim(Game& g, Unit& u, tv::Vec2 finger) {
    aimArea(g, u, finger);
    drawDragLine(g, centreOf(u), areaAimPoint(g, u), kAimLineColour);
}

constexpr DragSteps kGunSteps{canShoot, shotsText, true, false, "shot cancelled", showAim, fireGun};
constexpr DragSteps kAreaSteps{canShoot, shotsText, true, true, "shot cancelled", showAreaAim, fireAreaToward};

}  // namespace

bool tankMove(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inMoveMode(g, u) || !u.view) return false;
    return followDrag(g, u, ev, kPushSteps);
}

bool tankMove2(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inMoveMode(g, u) || !u.view) return false;
    return followDrag(g, u, ev, kGlideSteps);
}

bool tankShoot(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inFireMode(g, u) || !u.view) return false;
    return followDrag(g, u, ev, kGunSteps);
}

bool tankShoot2(Game& g, Unit& u, const tv::TouchEvent& ev) {
    // Tested before followDrag, so a unit without an area shot is never held and its touch stays
    // unhandled.
    if (!inFireMode(g, u) || !u.view || !areaShotOf(u)) return false;
    return followDrag(g, u, ev, kAreaSteps);
}

bool tankShoot3(Game& g, Unit& u, const tv::TouchEvent& ev) {
    detonateOrDeploy(g, u, worldPoint(g, ev.x, ev.y));
    return true;
}

}  // namespace tarvoss
