// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 3: the Blue Alliance's fort in the north, walled across the map with a gate, towers
// in front and behind; Red's 24 units come from the south without a base.
#include <utility>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"

namespace tarvoss {

namespace {

// A marsh along the west edge: 30 rows of 4 or 5 pieces; the lowest rows stand below the
// world's edge.
void marsh(Game& g) {
    for (int i = 1; i <= 30; ++i) {
        const int pieces = g.random(4, 5);
        for (int j = 1; j <= pieces; ++j) {
            const float x = 150.0f * j + static_cast<float>(g.random(-30, 30));
            const float y = 150.0f * (i - 1) + static_cast<float>(g.random(-80, 80));
            const float rotation = static_cast<float>(g.random(0, 180));
            placeWater(g, x, y, rotation);
        }
    }
}

// Blue's wall across the map, with a gate between x 1850 and 2350.
void fortWall(Game& g) {
    for (int k = 0; k < 11; ++k) placeUnit(g, "Wall", "Blue", 800.0f + 100 * k, 1200);
    for (int k = 0; k < 4; ++k) placeUnit(g, "Wall", "Blue", 2400.0f + 100 * k, 1200);
    placeUnit(g, "Wall", "Blue", 1850, 1200, 90);
    placeUnit(g, "Wall", "Blue", 2350, 1200, 90);
}

void mountains(Game& g) {
    placeRock(g, "Rocks1.png", 2800, 1200, 80);
    placeRock(g, "Rocks2.png", 3000, 1100, 120);
    placeRock(g, "Rocks3.png", 3000, 1400, 120);
    placeRock(g, "Rocks1.png", 2900, 1550, 50);
    placeRock(g, "Rocks4.png", 3100, 2000, 50);
    const float rotation = static_cast<float>(g.random(0, 180));
    placeRock(g, "Rocks1.png", 3300, 800, rotation);
}

void trees(Game& g) {
    placeTreeLine(g, "Trees2.png", 6, 1400, 1700, 60, 70, 30, 30);
    placeTreeLine(g, "Trees.png", 6, 2600, 2700, 60, -70, 30, 30);
}

void fortOre(Game& g) {
    DefineOre(g, 2500, 600, 3000);
    DefineOre(g, 2800, 700, 3000);
    DefineOre(g, 2700, 400, 3000);
}

void tower(Game& g, const char* type, float x, float y) {
    preDeployTower(g, placeUnit(g, type, "Blue", x, y, 180));
}

void blue(Game& g) {
    g.battle.colour("Blue").money = 500;
    placeUnit(g, "Base", "Blue", 1700, 500);
    tower(g, "Tank11", 2100, 1000);  // behind the gate
    tower(g, "Tank11", 1850, 1350);  // in front of it
    tower(g, "Tank11", 2350, 1350);
    tower(g, "Tank15", 1100, 1100);
    tower(g, "Tank15", 1500, 1100);
    const std::pair<const char*, float> rows[] = {{"Tank03", 1200}, {"Tank09", 1400}, {"Tank04", 300}, {"Tank02", 100}};
    for (const auto& [type, y] : rows)
        for (float x : {2000.0f, 2100.0f, 2200.0f}) placeUnit(g, type, "Blue", x, y, 180).AI = "Stationary30";
    placeUnit(g, "Tank13", "Blue", 1400, 700, 135).AI = "Random30";
}

void red(Game& g) {
    for (float y : {3000.0f, 3100.0f})
        for (int k = 0; k < 8; ++k) placeUnit(g, "Tank01", "Red", 1500.0f + 60 * k, y);
    for (int k = 0; k < 4; ++k) placeUnit(g, "Tank06", "Red", 1500.0f + 60 * k, 2900);
    placeUnit(g, "Tank12", "Red", 2100, 3000);
    placeUnit(g, "Tank03", "Red", 2200, 3000);
    placeUnit(g, "Tank10", "Red", 2300, 3000);
    placeUnit(g, "Tank03", "Red", 2200, 3150, 90);
}

}  // namespace

void Campaign03(Game& g) {
    BattleState& b = g.battle;
    b.colour("Blue").player = "Computer";
    b.buyMenuOptions = 4;
    b.computerNoAirUnits = 1;
    zeroMoney(g);
    setDeployPoint(g, "Blue", 1900, 500);
    for (const char* c : {"Red", "Yellow", "Green"}) setDeployPoint(g, c, 0, 0);
    newWorld(g, "Campaign03", 3416, 3416, "Ground01.png");

    marsh(g);
    fortWall(g);
    mountains(g);
    trees(g);
    fortOre(g);
    blue(g);
    red(g);
}

}  // namespace tarvoss
