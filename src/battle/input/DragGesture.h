// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drag from a unit that moving, firing and area fire share: the touch takes the unit
// (held, its marker spinning, its figures shown), a drag follows the finger, and the release
// either changes its mind (close to the unit) or acts. The steps take world points.
#include <string>

#include "platform/Geometry.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct Unit;

struct DragSteps {
    bool (*ready)(const Unit&);           // a move or shot left; otherwise the touch only keeps the focus
    std::string (*topText)(const Unit&);  // shown at the top while the unit is held
    bool stopOnTouch = true;              // a unit still sliding stops dead (an air gunner has no body)
    bool announceRotation = false;        // see holdUnit
    const char* cancelled = "";           // printed when the release is a short drag
    void (*moved)(Game&, Unit&, tv::Vec2 finger) = nullptr;
    void (*released)(Game&, Unit&, tv::Vec2 release) = nullptr;
};

// Follows one touch event of the gesture, converting it to the world; the touch belongs to
// the unit whatever the event does, so it always reports the touch as handled.
bool followDrag(Game& g, Unit& u, const tv::TouchEvent& ev, const DragSteps& steps);

}  // namespace tarvoss
