// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random map (map 7): what its options ask for, and the placement of the players' forces.
// Level07 itself is declared with the other map builders.
#include <string_view>

#include "battle/model/RandomMapOptions.h"

namespace tarvoss {

struct Game;

// The size row: tiles per side, the extra deposits it adds and the factor of its scenery.
// An unknown size counts as "Average".
struct RandomMapSize {
    int tiles;
    int extraOre;
    int sceneryFactor;
};
RandomMapSize randomMapSize(std::string_view mapSize);
float randomMapSide(std::string_view mapSize);  // 854 per tile

// Deposits asked of the ore scattering (before it drops 3 per colour not in play).
int oreDepositsAsked(const RandomMapOptions& o);

// Rocks and trees asked for, and whether the scenery makes the computer buy mainly aircraft.
struct RandomMapScenery {
    int rocks;
    int trees;
    bool mainlyAir;
};
RandomMapScenery sceneryAsked(const RandomMapOptions& o);

// Starting money of each player with bases; an unknown value counts as "Average".
int startingCredits(std::string_view mapMoney);

// Each player in play gets a base and a Tank06 at a drawn point (and the starting money).
void randomBasePlacement(Game& g);
// Each player in play gets an army of eight at a drawn point; nobody has money or a base.
void randomArmyPlacement(Game& g);

}  // namespace tarvoss
