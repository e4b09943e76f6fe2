// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a single push carries a body on this battlefield. The physics engine takes a force
// applied once during one step of 1/60 s, then slows the body by its linear damping every
// step and caps its travel at 2 m a step. Summed over the steps, a body of mass m (kg) and
// damping c pushed with F newtons slides F / (60 m c) metres, that is F / (2 m c) pixels, as
// long as its first step stays under the cap; beyond the cap it slides the capped distance.
// The Veteran aims its shells and drives its units by this.
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

struct SlideModel {
    float mass = 1;     // kg
    float damping = 1;  // linear damping
    // Pixels slid per newton of push, below the speed cap.
    float pixelsPerNewton() const;
    // The farthest any push carries the body.
    float maxSlide() const;
    // The slide of a push of `newtons`.
    float slide(float newtons) const;
    // The push that slides the body `pixels` (the cap not reached), or a negative value when
    // no push carries it that far.
    float pushFor(float pixels) const;
};

// The shell a gun unit would fire now (density and damping from its damage and range; its
// size that of the shell picture).
SlideModel shellModel(Game& g, const Unit& shooter);
// A ground unit's own body.
SlideModel unitModel(const Unit& u);

// Where a human-style release point sends the shell: start + slide(2 |release - start|)
// along the drag, before any contact.
tv::Vec2 shellLanding(const SlideModel& shell, tv::Vec2 start, tv::Vec2 release);
// The release point that lands the shell at `landing`; false when it lies out of reach.
bool releaseFor(const SlideModel& shell, tv::Vec2 start, tv::Vec2 landing, tv::Vec2& release);

// The shell picture's width and height in pixels, measured once per game.
tv::Vec2 shellSize(Game& g);

}  // namespace tarvoss
