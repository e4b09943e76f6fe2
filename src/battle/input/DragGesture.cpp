// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/DragGesture.h"

#include "battle/input/Camera.h"
#include "battle/input/UnitHold.h"
#include "game/Game.h"

namespace tarvoss {

// Sorts one touch event by phase and runs the steps' callbacks in the order hold, follow, release;
// u.isFocus, set by holdUnit, keeps out moves and releases that no hold came before.
bool followDrag(Game& g, Unit& u, const tv::TouchEvent& ev, const DragSteps& steps) {
    const tv::Vec2 finger = worldPoint(g, ev.x, ev.y);
    if (ev.phase == tv::TouchPhase::Began) {
        if (!steps.ready(u)) return true;
        if (steps.stopOnTouch) stopUnit(u);
        holdUnit(g, u, ev.id, steps.topText(u), steps.announceRotation);
    } else if (!u.isFocus) {
        return true;
    } else if (ev.phase == tv::TouchPhase::Moved) {
        if (steps.ready(u)) steps.moved(g, u, finger);
    } else if (isRelease(ev.phase)) {
        releaseUnit(g, u, ev.id);  // also when the unit fell while held: nothing stays on screen
        if (!steps.ready(u)) return true;
        // Tested after releaseUnit, so a cancelled drag also loses its marker, texts and line.
        if (isShortDrag(u, finger)) {
            g.print(steps.cancelled);
            return true;
        }
        steps.released(g, u, finger);
    }
    return true;
}

}  // namespace tarvoss
