// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world of one battle: its extent, its layer and its ground, and the per-colour values
// that every map builder sets.
#include <string>
#include <string_view>

namespace tv {
class Group;
}

namespace tarvoss {

struct BattleContext;

constexpr float kGroundTile = 854;  // a ground tile is 854 x 854 world pixels
// Where what takes no further part is put: a cleared wreck, a spent tower record, an empty deposit.
constexpr float kOffMapX = -1000;

// Sets worldLimits (0, 0, xMax, yMax), adjustedXMax/YMax and Map, creates a new empty world
// layer GameObjects on the stage and lays the ground grid of groundPicture tiles into Ground.
void newWorld(BattleContext& g, std::string_view mapName, float xMax, float yMax, const std::string& groundPicture);

// The world layer GameObjects; a fresh one is put on the stage if the battle has none yet.
tv::Group& worldLayer(BattleContext& g);

// Sets worldLimits and the adjusted limits derived from them.
void setWorldLimits(BattleContext& g, float xMax, float yMax);

// The colour's deployment point (RedX, RedY ...).
void setDeployPoint(BattleContext& g, std::string_view colour, float x, float y);

// All four colours' money to 0.
void zeroMoney(BattleContext& g);

// The colour takes part: its player is not "None".
bool inPlay(const BattleContext& g, std::string_view colour);

}  // namespace tarvoss
