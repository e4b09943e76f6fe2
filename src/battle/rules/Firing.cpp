// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Firing.h"

#include "game/Game.h"
#include "battle/rules/Projectile.h"
#include "battle/input/UnitHold.h"
#include "battle/input/Camera.h"

namespace tarvoss {

namespace {

constexpr tv::Color kAimLineColour{255, 0, 0};


}  // namespace

FireKind fireKindOf(const Unit& u) {
    const std::string& t = u.type;
    if (t == "Tank16" || t == "Tank11_ini" || t == "Tank15_ini" || t == "Tank19_ini") return FireKind::Detonate;
    if (t == "Tank12" || t == "Tank13" || t == "Tank14" || t == "Tank15" || t == "Tank17" || t == "Tank18" ||
        t == "Tank19")
        return FireKind::Area;
    return FireKind::Gun;
}

bool tankShoot(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inFireMode(g, u) || !u.view) return false;
    tv::Vec2 finger = worldPoint(g, ev.x, ev.y);
    if (ev.phase == tv::TouchPhase::Began) {
        if (!canShoot(u)) return true;
        stopUnit(u);
        holdUnit(g, u, ev.id, shotsText(u));
    } else if (!u.isFocus) {
        return true;
    } else if (ev.phase == tv::TouchPhase::Moved) {
        if (canShoot(u)) drawDragLine(g, {u.x(), u.y()}, finger, kAimLineColour);
    } else if (isRelease(ev.phase)) {
        releaseUnit(g, u, ev.id);  // also when the unit fell while held: nothing stays on screen
        if (!canShoot(u)) return true;
        if (isShortDrag(u, finger)) {
            g.print("shot cancelled");
            return true;
        }
        if (shotInFlight(g)) return true;  // one shell at a time
        fireShell(g, u, finger);
    }
    return true;
}

}  // namespace tarvoss
