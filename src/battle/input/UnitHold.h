// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gesture every move and shot shares: the unit is held (focus, spinning marker, two texts),
// a drag line follows the finger, and the release either cancels or acts.
#include <string>

#include "platform/Display.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

// Takes the touch focus for the finger, spins the selection marker on the unit and shows
// topText at the top of the screen and the unit's hit points at the bottom. With
// announceRotation the spin prints "rotation started" every frame and "rotation stopped" once.
void holdUnit(Game& g, Unit& u, int finger, const std::string& topText, bool announceRotation = false);
// Replaces the drag line (world layer, opacity 60 of 255, 12 pixels wide).
void drawDragLine(Game& g, tv::Vec2 from, tv::Vec2 to, tv::Color colour);
// Texts off, focus released, marker faded out (its spin stops when the fade ends), line off.
void releaseUnit(Game& g, Unit& u, int finger);

// A release less than 40 pixels from the unit's centre on both axes changes its mind.
bool isShortDrag(const Unit& u, tv::Vec2 release);
bool isShortDrag(tv::Vec2 from, tv::Vec2 release);
// A unit still sliding stops dead when it is touched.
void stopUnit(Unit& u);
std::string hitPointsText(const Unit& u);  // "Hit Points: 3/8"
std::string shotsText(const Unit& u);      // "Shots: 1"
std::string movesText(const Unit& u);      // "Moves: 2"

// A touch is let go: ended, or cancelled by the system.
bool isRelease(tv::TouchPhase phase);
// The unit belongs to the colour in turn, and fire mode is on.
bool inFireMode(const Game& g, const Unit& u);
// A live unit with a shot left this turn.
bool canShoot(const Unit& u);

constexpr float kCancelDistance = 40;

}  // namespace tarvoss
