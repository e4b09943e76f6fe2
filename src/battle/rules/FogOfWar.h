// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the colour in turn's side can see. Distances are per axis: a point is within r of a
// unit when |dx| <= r and |dy| <= r, and the fading distance is the larger of the two.
#include <string>

#include "battle/model/Colour.h"
#include "platform/Display.h"

namespace tarvoss {

struct Game;

// Units are fully seen within kUnitNear x R (R = vision / stealth), terrain and ore within
// kTerrainNear x vision; both fade out beyond.
constexpr double kUnitNear = 90;
constexpr double kTerrainNear = 80;

// Recomputes what the colour in turn's side sees: enemy units, terrain and ore fade and hide
// by distance from its units, by vision and stealth (only while fog of war is on). Always
// sets the trucks' animation.
void fogOfWar(Game& g);
// The trucks' animation alone: a live truck within 150 px of a deposit with ore plays.
void setTruckAnimations(Game& g);
void decoyFlagUpdate(Game& g);
// Draws the battlefield as the onlooker's side sees it, without changing what the colour in
// turn sees (what its choices rest on); clearDrawnFog draws the battle's own state again.
void drawFogFor(Game& g, Colour onlooker);
void clearDrawnFog(Game& g);  // per frame during a human turn: decoy labels follow their units
// Draws the battlefield with nothing hidden, as a spectator without a side sees it.
void drawWithoutFog(Game& g);

// Opacity an observer gives something at per-axis distance (dx, dy): full within near,
// fading as 1 - d / fade within far, and -1 (unseen) beyond.
double sightOpacity(double dx, double dy, double near, double far, double fade);

}  // namespace tarvoss
