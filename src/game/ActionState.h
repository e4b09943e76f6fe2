// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The move or shot in progress: what is shown while a unit is held, and the shell in flight.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Unit;

// The one shell of a human's gun that may be in flight.
struct ShotInFlight {
    std::shared_ptr<tv::Image> bullet;  // "Bullet.png", named "bullet"
    std::weak_ptr<Unit> shooter;        // the hit is credited to it, whatever is touched meanwhile
    int shooterId = 0;
    bool repair = false;  // fired by a repair tank: green tracers, a cross instead of an explosion
    tv::Vec2 launch;      // the shooter's centre when it fired
    int hitId = 0;        // 0 until a contact was taken as the hit, then the id of what was struck
    double launchedAtMs = 0;
    std::uint64_t checkHitListener = 0;          // collision listener
    tv::FrameListenerId removeBulletListener = 0;
    std::weak_ptr<tv::Group> layer;  // the world layer it was fired on
};

struct ActionState {
    // Shown while a unit is held.
    std::shared_ptr<tv::Line> myLine;  // the drag line; at most one
    std::shared_ptr<tv::Text> unitTxt;   // "Moves: " / "Shots: ", near the top of the screen
    std::shared_ptr<tv::Text> unitTxt2;  // "Hit Points: ", near the bottom
    tv::FrameListenerId startRotation = 0;  // the marker's spin, 0 when not spinning
    bool announceRotation = false;          // the spin prints "rotation started" every frame

    // The capped offset of the last drag of an air gunner's move (area fire aims with it too).
    float xMovement = 0;
    float yMovement = 0;
    bool dragSeen = false;  // a drag event came in the touch now held

    std::optional<ShotInFlight> shot;

    // Walls the effects pass has already turned to rubble (or is about to).
    std::vector<std::weak_ptr<Unit>> fallenWalls;
};

}  // namespace tarvoss
