// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The army maps' layouts. Their terrain is laid again by the campaign: the valley of
// "Quick Skirmish" (also missions 1 and 2) and the mountains of "Mountain Pass" (also
// mission 7). Each function places only what its name says; the caller keeps its own order
// of building.
#include <array>

namespace tarvoss {

struct Game;

// 13 fixed rocks and 34 trees in six short lines.
void valleyLayout(Game& g);

// 163 rocks: two fixed ones, five short ridges, rows along the four edges and two inner
// ridges above the bottom edge, all but the fixed two of random image and rotation.
void mountainLayout(Game& g);

// Money 0 for all and the four deployment points of maps 10 to 12, never used without bases.
void armyMapMoneyAndDeployPoints(Game& g);

// One unit of an army: its type and standing order ("None" for none).
struct ArmySlot {
    const char* type;
    const char* order;
};

// Two rows of four, front row first, each row in the order of its x positions.
using TwoRowArmy = std::array<ArmySlot, 8>;

// Where one colour's two rows stand and how its units are turned.
struct TwoRowCorner {
    const char* colour;
    std::array<float, 4> x;
    float frontY, backY;
    float rotation;
};

// Places the army at each corner whose colour is in play, Red, Blue, Yellow, Green.
void placeTwoRowArmies(Game& g, const TwoRowArmy& army, const std::array<TwoRowCorner, 4>& corners);

}  // namespace tarvoss
