// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The move or shot in progress: what is shown while a unit is held, and the shell in flight.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Colour.h"
#include "game/Listeners.h"
#include "platform/Display.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Unit;

// Where a computer's shell is judged otherwise than a human's; the default is a human's.
enum class ShellOwner {
    Human,     // the hit rule judges the first unit met and credits the shooter; sound and explosions
    Computer,  // only a live unit of another colour takes it (a repair shell: any unit but the shooter),
               // the kill is credited to creditSide, which earns the computer's hit reward; it makes
               // no sound and shows no explosion, and a shell that has ended is announced
};
struct ShellPolicy {
    ShellOwner owner = ShellOwner::Human;
    Colour creditSide = Colour::None;  // the colour a computer's hit is credited to
    bool waterStops = false;  // otherwise the shell flies over water: the water's bodies are off meanwhile
    std::string caption;      // shown at the bottom right while the shell flies, as "03x01"
    std::string launchLine;   // printed as it leaves
    std::function<void()> afterEnd;  // once the shell has ended in the battle it was fired in
};

// A shell in flight: a human's gun has at most one (in ActionState), the computer's each its own.
struct ShotInFlight {
    std::shared_ptr<tv::Image> bullet;  // "Bullet.png", named "bullet"
    std::weak_ptr<Unit> shooter;        // the hit is credited to it, whatever is touched meanwhile
    int shooterId = 0;
    bool repair = false;  // fired by a repair tank: green tracers, a cross instead of an explosion
    tv::Vec2 launch;      // the shooter's centre when it fired
    int hitId = 0;        // 0 until a contact was taken as the hit, then the id of what was struck
    double launchedAtMs = 0;
    ListenerHandle checkHitListener;      // collision listener
    ListenerHandle removeBulletListener;  // frame listener
    std::weak_ptr<tv::Group> layer;  // the world layer it was fired on
    ShellPolicy policy;
    std::shared_ptr<tv::Text> caption;  // the policy's caption while it flies
};

struct ActionState {
    // Shown while a unit is held.
    std::shared_ptr<tv::Line> myLine;  // the drag line; at most one
    std::shared_ptr<tv::Text> unitTxt;   // "Moves: " / "Shots: ", near the top of the screen
    std::shared_ptr<tv::Text> unitTxt2;  // "Hit Points: ", near the bottom
    ListenerHandle startRotation;  // the marker's spin, empty when not spinning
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
