// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terrain (and, where maps share them, the bases and forces) of the fixed skirmish maps
// that other maps and missions lay again. Each function places only what its name says; the
// caller keeps the map's own order of building.
#include <string>

#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

// Map 1, "The Bushland" (also map 10 and mission 4).
void bushlandRocks(Game& g);           // 2 rocks in the middle
void bushlandBorderTrees(Game& g);     // 25 trees along each edge
void bushlandInteriorTrees(Game& g);   // 40 trees in five short lines
void bushlandTerrain(Game& g);         // all three above: 2 rocks, 140 trees

// Map 3, "Mediterranean" (the lake also in mission 8; the trees also on map 4 and mission 8).
void mediterraneanLake(Game& g);       // 124 pieces of water
void mediterraneanRock(Game& g);       // 1 rock north-west of the lake
inline constexpr int kMediterraneanTreeLines = 10;
// The first `lines` of the ten loose lines of five trees; lines 9 and 10 stand in the south-west.
void mediterraneanTrees(Game& g, int lines = kMediterraneanTreeLines);
// Bases, deployment points and two starting units of `unitType` per colour (maps 3 and 4).
void mediterraneanDeployPoints(Game& g);
void mediterraneanForces(Game& g, const std::string& unitType, int money);

// Map 4, "Ore Rush" (also mission 5).
void oreRushRocks(Game& g);            // 10 rocks in and around the field
// The central field of 30 deposits, 6 columns by 5 rows 250 apart from (1750, firstY), each
// shifted by up to `shift` and holding 500..4000.
void oreRushField(Game& g, float firstY, int shift);
void oreRushTerrain(Game& g);          // rocks and map 3's trees: 10 rocks, 50 trees

// Map 5, "Desolate Plains" (also map 8 and mission 6).
void desolatePlainsTerrain(Game& g);   // 8 rocks, 150 border trees, 50 interior trees
void desolatePlainsDeployPoints(Game& g);
void desolatePlainsForces(Game& g, int money);  // base, Tank04, Tank06 per colour in play

// Map 9, "Red Under Siege": its bases by rejection sampling, Red always at kSiegeRedBase with
// its Puma and deployment point kSiegePumaBelowBase below it.
// Each try k = 0..100 draws a point and refuses it within 5000 - 50k of any unit record
// or within 200 of any deposit; an accepted try places the next colour in play.
inline constexpr tv::Vec2 kSiegeRedBase{1000, 1000};
inline constexpr float kSiegePumaBelowBase = 200;
void siegeBaseSearch(Game& g);

}  // namespace tarvoss
