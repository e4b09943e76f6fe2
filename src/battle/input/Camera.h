// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The battle camera: the world layer panned by drags and scaled by the zoom button. The layer's
// position (X, Y) is where world point (0, 0) is drawn; world point (wx, wy) is drawn at
// (X + s * wx, Y + s * wy) at zoom scale s. cameraX/cameraY always hold the layer's position.
#include "game/BattleScreen.h"
#include "platform/Geometry.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;

// The world point under a screen point at the current zoom: ((tx - cameraX) / s, (ty - cameraY) / s).
tv::Vec2 worldPoint(const Game& g, float tx, float ty);
// The screen point of a world point.
tv::Vec2 screenPoint(const Game& g, float wx, float wy);

// The clamp rule on one axis: a proposed layer position at scale s is kept when it lies in
// [screenSize - s * worldMax, 0], else it goes to the nearer edge.
float clampLayerAxis(float proposed, float scale, float worldMax, float screenSize);
// Puts the world layer at the proposed position, clamped at the current scale, and stores
// cameraX/cameraY. Does nothing without a world layer.
void moveWorldLayer(Game& g, float proposedX, float proposedY);

void zoom(Game& g);  // the next zoom level: 1 -> 0.75 -> 0.5 -> 1, the layer position rescaled
// Sets the zoom scale and the layer's scale without moving the layer (a computer's turn).
void setZoomScale(Game& g, float scale);

// The Next button's placement: proposes (-s * setx, -s * sety), clamped. The unit at
// (setx + 427, sety + 240) lands in the screen centre at scale 1, and at (427 s, 240 s) from
// the top-left corner at smaller scales.
void placeCamera(Game& g, float setx, float sety);
// After a purchase: the last live record of the colour in turn with moves left (else the one
// chosen last time, MaxQ) exactly in the screen centre at any scale.
void newTankCamera(Game& g);

bool moveCamera(Game& g, const tv::TouchEvent& ev);  // the world layer's drag handler
// The buy list's drag: the same rule on the list layer at scale 1 within 854 x listYMax; it
// leaves cameraX/cameraY alone.
bool moveBuyCamera(Game& g, tv::DisplayObject& list, float listYMax, const tv::TouchEvent& ev);

// The camera drag is attached to the world layer while anyone holds it, and counted once.
void holdWorldDrag(Game& g, DragOwner who);
void releaseWorldDrag(Game& g, DragOwner who);
void releaseWorldDragAll(Game& g);

}  // namespace tarvoss
