// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 4: the Bushland. Red has only its base; Green, an ally without a base, lends two
// Scorpions; Blue holds the south-east behind towers.
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

void sides(Game& g) {
    BattleState& b = g.battle;
    b.colour(Colour::Blue).player = "Computer";
    b.colour(Colour::Green).player = "Computer";
    b.colour(Colour::Red).team = Team::A;
    b.colour(Colour::Green).team = Team::A;
    b.colour(Colour::Blue).team = Team::None;
    b.colour(Colour::Yellow).team = Team::None;
    b.buyMenuOptions = 9;
    b.computerNoAirUnits = 1;
}

void ore(Game& g) {
    constexpr float kDeposits[][2] = {{1200, 1600}, {1700, 1100}, {800, 900},  {3000, 2600},
                                      {1200, 3000}, {1000, 2900}, {2750, 1050}};
    for (const auto& d : kDeposits) DefineOre(g, d[0], d[1], 5000);
}

// Four walls shelter Blue's missile tower.
void blueWalls(Game& g) {
    placeUnit(g, "Wall", "Blue", 2000, 2100);
    placeUnit(g, "Wall", "Blue", 2100, 2100);
    placeUnit(g, "Wall", "Blue", 2175, 2125, 90);
    placeUnit(g, "Wall", "Blue", 2175, 2225, 90);
}

void red(Game& g) {
    g.battle.colour("Red").money = 2000;
    if (inPlay(g, "Red")) placeUnit(g, "Base", "Red", 1700, 400);
}

void green(Game& g) {
    for (float x : {1900.0f, 2100.0f}) placeUnit(g, "Tank09", "Green", x, 700, 180).AI = "Stationary20";
}

void blue(Game& g) {
    g.battle.colour("Blue").money = 2000;
    for (int k = 0; k < 4; ++k) placeUnit(g, "Tank01", "Blue", 2460.0f + 60.0f * k, 2750);
    for (int k = 0; k < 4; ++k) placeUnit(g, "Tank01", "Blue", 2560.0f + 60.0f * k, 2850);
    if (inPlay(g, "Blue")) placeUnit(g, "Base", "Blue", 2500, 3150);
    preDeployTower(g, placeUnit(g, "Tank15", "Blue", 2050, 2200));
    preDeployTower(g, placeUnit(g, "Tank11", "Blue", 2700, 2500));
    preDeployTower(g, placeUnit(g, "Tank11", "Blue", 600, 2500));
}

}  // namespace

void Campaign04(Game& g) {
    sides(g);  // before any unit: a unit takes its alliance from its colour when placed
    zeroMoney(g);
    setDeployPoint(g, "Red", 1700, 600);
    setDeployPoint(g, "Blue", 2500, 2900);
    setDeployPoint(g, "Yellow", 0, 0);
    setDeployPoint(g, "Green", 0, 0);
    newWorld(g, "Campaign04", 3416, 3416, "Ground01.png");

    bushlandTerrain(g);
    ore(g);
    blueWalls(g);
    red(g);
    green(g);
    blue(g);
}

}  // namespace tarvoss
