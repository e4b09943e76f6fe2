// SPDX-License-Identifier: GPL-3.0-or-later
// Map 9, "Red Under Siege": Red holds a fixed corner; the others are put wherever the map
// still has room, as far from everything as can be found.
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {


std::string randomRockPicture(Game& g) { return "Rocks" + std::to_string(g.random(1, 5)) + ".png"; }

// Rocks along the top and down the left side only, each strewn a little inwards.
void edgeRocks(Game& g) {
    for (int k = 0; k < 40; ++k) {
        const std::string picture = randomRockPicture(g);
        const float y = 77.0f + g.random(0, 100);
        const float rotation = static_cast<float>(g.random(0, 180));
        placeRock(g, picture, 177.0f + 150.0f * k, y, rotation);
    }
    for (int k = 0; k < 35; ++k) {
        const std::string picture = randomRockPicture(g);
        const float x = 227.0f + g.random(0, 100);
        const float rotation = static_cast<float>(g.random(0, 180));
        placeRock(g, picture, x, 227.0f + 150.0f * k, rotation);
    }
}

void redWalls(Game& g) {
    for (int k = 0; k < 9; ++k) placeUnit(g, "Wall", "Red", 1000.0f + 100.0f * k, 1600);
    for (int k = 0; k < 6; ++k) placeUnit(g, "Wall", "Red", 1875, 1075.0f + 100.0f * k, 90);
}

}  // namespace

void Level09(Game& g) {
    zeroMoney(g);
    setDeployPoint(g, "Red", kSiegeRedBase.x, kSiegeRedBase.y + kSiegePumaBelowBase);
    for (const char* c : {"Blue", "Yellow", "Green"}) setDeployPoint(g, c, 0, 0);  // until its base is found
    newWorld(g, "Level09", 5124, 4270, "Ground02.png");

    constexpr float kRedOre[][2] = {{600, 500}, {900, 600}, {700, 800}};
    for (const auto& d : kRedOre) DefineOre(g, d[0], d[1], 5000);
    edgeRocks(g);
    if (g.battle.colour("Red").player == "Human") redWalls(g);
    siegeBaseSearch(g);
    randomOrePlacement(g, 15);
    randomRockPlacement(g, 30);
    randomTreePlacement(g, 10);
}

}  // namespace tarvoss
