// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 7: the mountain pass on temperate ground. Red's ghosts and air gunners strike from
// the north-west; Blue, 500 in debt, holds the walled south-east corner and three outposts of
// anti-air towers.
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/ScenarioLayouts.h"

namespace tarvoss {

namespace {

void red(Game& g) {
    for (int k = 0; k < 5; ++k) placeUnit(g, "Tank05", "Red", 1000, 500.0f + 50 * k, 90);
    for (int k = 0; k < 5; ++k) placeUnit(g, "Tank05", "Red", 1100, 550.0f + 50 * k, 90);
    placeUnit(g, "Tank17", "Red", 600, 300);
    placeUnit(g, "Tank17", "Red", 800, 400);
}

void blueUnit(Game& g, const char* type, float x, float y, float rotation, const char* order) {
    placeUnit(g, type, "Blue", x, y, rotation).AI = order;
}

void blueTower(Game& g, const char* type, float x, float y, float rotation = 0) {
    preDeployTower(g, placeUnit(g, type, "Blue", x, y, rotation));
}

// The corner: ore, base, truck and a missile tower, walled to the north and partly the west.
void blueCorner(Game& g) {
    DefineOre(g, 3700, 3600, 9000);
    placeUnit(g, "Base", "Blue", 3300, 3100);
    placeUnit(g, "Tank20", "Blue", 3300, 3300, 90);
    blueTower(g, "Tank15", 3200, 3650, 315);
    for (int k = 0; k < 16; ++k) placeUnit(g, "Wall", "Blue", 2600.0f + 100 * k, 2650);
    for (int k = 0; k < 4; ++k) placeUnit(g, "Wall", "Blue", 2550, 2700.0f + 100 * k, 90);
    blueUnit(g, "Tank03", 2600, 3200, 270, "Stationary20");
    blueUnit(g, "Tank03", 2550, 3300, 270, "Stationary20");
    blueUnit(g, "Tank03", 2600, 3400, 270, "Stationary20");
    blueUnit(g, "Tank13", 2900, 2900, 315, "Stationary20");
}

// Three outposts of two anti-air towers, each with two guards.
void blueOutposts(Game& g) {
    blueTower(g, "Tank19", 1000, 2800);
    blueTower(g, "Tank19", 1100, 2700);
    blueUnit(g, "Tank03", 700, 2800, 0, "Stationary20");
    blueUnit(g, "Tank03", 800, 2700, 0, "Stationary20");

    blueTower(g, "Tank19", 2300, 1800);
    blueTower(g, "Tank19", 2400, 1700);
    blueUnit(g, "Tank09", 2000, 1800, 0, "Stationary20");
    blueUnit(g, "Tank04", 2100, 1900, 0, "Stationary20");

    blueTower(g, "Tank19", 3400, 900);
    blueTower(g, "Tank19", 3500, 800);
    blueUnit(g, "Tank02", 3400, 600, 270, "Stationary20");
    blueUnit(g, "Tank12", 3300, 700, 270, "Stationary20");
}

void bluePatrols(Game& g) {
    constexpr float kPumas[][2] = {{1000, 3500}, {1100, 3500}, {3500, 2300}, {3600, 2300}, {2500, 1000}, {2500, 1100}};
    for (const auto& p : kPumas) blueUnit(g, "Tank06", p[0], p[1], 315, "Random30");
}

}  // namespace

void Campaign07(Game& g) {
    g.battle.colour("Blue").player = "Computer";
    zeroMoney(g);
    g.battle.colour("Blue").money = -500;
    setDeployPoint(g, "Blue", 3300, 3270);
    for (const char* c : {"Red", "Yellow", "Green"}) setDeployPoint(g, c, 0, 0);
    newWorld(g, "Campaign07", 4270, 4270, "Ground01.png");

    mountainLayout(g);
    red(g);
    blueCorner(g);
    blueOutposts(g);
    bluePatrols(g);
}

}  // namespace tarvoss
