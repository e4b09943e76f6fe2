// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A human moves a unit by dragging from it: one push whose strength follows the drag and the
// unit's move power; the air gunner glides instead. The points are world points.
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

// Pushes the unit toward the release point, spends the move and turns the unit that way.
void pushToward(Game& g, Unit& u, tv::Vec2 release);
// The air gunner's glide: the offset to the finger, capped per axis, is kept while it drags;
// the glide goes to the unit's centre less that offset.
void aimGlide(Game& g, const Unit& u, tv::Vec2 finger);
tv::Vec2 glideDestination(const Game& g, const Unit& u);
// Glides there (aimed at the release point when no drag came in between) and spends the move.
void glideToward(Game& g, Unit& u, tv::Vec2 release);

constexpr float kGlideCap = 650;  // an air gunner flies at most this far per axis
constexpr double kGlideMs = 1000;

// Heading from (x1, y1) toward (x2, y2): degrees in [0, 360), 0 toward the top, clockwise.
double FindAngle(double x1, double y1, double x2, double y2);
// The same heading as a unit's rotation: a float that stays below 360 once rounded.
float headingToward(double x1, double y1, double x2, double y2);

}  // namespace tarvoss
