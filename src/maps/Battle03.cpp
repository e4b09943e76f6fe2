// SPDX-License-Identifier: GPL-3.0-or-later
// Map 12, "Mountain Pass": snow, rocks all round and in ridges, four armies of eight.
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/ScenarioLayouts.h"

namespace tarvoss {

namespace {

constexpr TwoRowArmy kMountainPassArmy{{
    {"Tank01", "Escort6"}, {"Tank01", "Random10"}, {"Tank04", "None"}, {"Tank03", "None"},
    {"Tank06", "Escort6"}, {"Tank10", "None"},     {"Tank09", "None"}, {"Tank13", "None"},
}};

constexpr std::array<TwoRowCorner, 4> kMountainPassCorners{{
    {"Red", {700, 780, 860, 950}, 400, 600, 180},
    {"Blue", {3380, 3460, 3540, 3630}, 3400, 3600, 0},
    {"Yellow", {700, 780, 860, 950}, 3500, 3700, 0},
    {"Green", {3380, 3460, 3540, 3630}, 400, 600, 180},
}};

// Scenery only: no truck ever takes the field to harvest them.
void mountainPassOre(Game& g) {
    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(g.random(500, 3770));
        const float y = static_cast<float>(g.random(500, 3770));
        const int amount = g.random(500, 3000);
        DefineOre(g, x, y, amount);
    }
}

}  // namespace

void Battle03(Game& g) {
    armyMapMoneyAndDeployPoints(g);
    newWorld(g, "Battle03", 4270, 4270, "Ground02.png");
    mountainPassOre(g);
    mountainLayout(g);
    placeTwoRowArmies(g, kMountainPassArmy, kMountainPassCorners);
}

}  // namespace tarvoss
