// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Trees, rocks, water and ore deposits: what stands on the battlefield and belongs to nobody.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct BattleContext;
struct Unit;

// A tree or rock (type "Tree", in treeObjects) or a water piece (type "Water", in waterObjects).
struct TerrainPiece {
    tv::ObjectPtr view;
    int id = 0;  // position in its list
    std::string type;
};

// An ore deposit (in oreObjects): a paused sprite whose frame set shows how full it is.
struct OreDeposit {
    std::shared_ptr<tv::Sprite> view;
    int ore = 0;  // credits left
};

// The piece already stored at treeObjects[treeId] / waterObjects[waterId], its view placed
// and turned: completes it (fields, static body, world layer) and raises the counter.
void DefineTree(BattleContext& g, TerrainPiece& piece);
void DefineWater(BattleContext& g, TerrainPiece& piece);

// A live truck harvests a deposit with ore left whose centre is within 150 of its own, per axis.
constexpr float kHarvestReach = 150;
bool atDeposit(const Unit& truck, const OreDeposit& d);

// Creates the picture, stores it at treeId / waterId and runs DefineTree / DefineWater.
// The reference stays valid until the next piece is added to the same list.
TerrainPiece& placeTree(BattleContext& g, const std::string& picture, float x, float y, float rotation);
TerrainPiece& placeWater(BattleContext& g, float x, float y, float rotation);  // "Water1.png"

// A new deposit at (x, y) holding amount, stored at oreId, turned by a draw 0..45, with the
// fullness rule applied. Valid until the next deposit is added.
OreDeposit& DefineOre(BattleContext& g, float x, float y, int amount);

// The frame set that a deposit holding ore shows: "set1" above 3000 ... "set4" above 0;
// empty for 0 or less.
std::string fullnessSet(int ore);
// Shows the frame set for the ore left, or moves an empty deposit off the map (x = -1000).
void applyFullness(OreDeposit& deposit);

// Scatter deposits, rocks or trees at random places clear of what already stands.
void randomOrePlacement(BattleContext& g, int count);
void randomRockPlacement(BattleContext& g, int count);
void randomTreePlacement(BattleContext& g, int count);

}  // namespace tarvoss
