// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A human moves a unit by dragging from it: one push whose strength follows the drag and the
// unit's move power; the air gunner glides instead.
#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct Unit;

// Touch handlers of a unit in move mode. They act on a unit of the colour in turn while armed
// is 0 and then report the touch as handled; otherwise they leave it to what lies below.
bool tankMove(Game& g, Unit& u, const tv::TouchEvent& ev);
bool tankMove2(Game& g, Unit& u, const tv::TouchEvent& ev);  // the air gunner (Tank17)

constexpr float kGlideCap = 650;  // an air gunner flies at most this far per axis
constexpr double kGlideMs = 1000;

// Heading from (x1, y1) toward (x2, y2): degrees in [0, 360), 0 toward the top, clockwise.
double FindAngle(double x1, double y1, double x2, double y2);
// The same heading as a unit's rotation: a float that stays below 360 once rounded.
float headingToward(double x1, double y1, double x2, double y2);

}  // namespace tarvoss
