// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 8: the Mediterranean. Red starts with its base alone in the south-west; Blue sits
// behind a wall and seven towers in the south-east.
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

constexpr int kTreeLines = 8;  // the last two lines would stand in Red's south-west

void sides(Game& g) {
    BattleState& b = g.battle;
    b.colour("Blue").player = "Computer";
    b.buyMenuOptions = 18;
    b.computerMainlyAirUnits = 20;
    b.diffStatus = 3;
}

void terrain(Game& g) {
    mediterraneanLake(g);
    mediterraneanRock(g);
    placeRock(g, "Rocks1.png", 1600, 4100, 35);
    placeRock(g, "Rocks3.png", 1700, 3500, 135);
    mediterraneanTrees(g, kTreeLines);
}

void ore(Game& g) {
    constexpr float kDeposits[][2] = {{300, 1000}, {500, 3200}, {4100, 900},
                                      {2400, 300}, {800, 2100}, {3900, 2100}};
    for (const auto& d : kDeposits) DefineOre(g, d[0], d[1], 5000);
    DefineOre(g, 4100, 3300, 8000);  // the two rich ones by Blue's base
    DefineOre(g, 3800, 3200, 9000);
}

void blue(Game& g) {
    g.battle.colour("Blue").money = 2000;
    if (inPlay(g, "Blue")) placeUnit(g, "Base", "Blue", 3800, 4000);
    for (int k = 0; k < 12; ++k) placeUnit(g, "Wall", "Blue", 2300, 3150.0f + 100.0f * k, 90);
    for (float y : {3200.0f, 3500.0f, 3800.0f, 4100.0f}) preDeployTower(g, placeUnit(g, "Tank15", "Blue", 2400, y, 270));
    for (float y : {3400.0f, 4000.0f}) preDeployTower(g, placeUnit(g, "Tank11", "Blue", 3100, y, 270));
    preDeployTower(g, placeUnit(g, "Tank15", "Blue", 3500, 400, 270));  // far in the north
}

}  // namespace

void Campaign08(Game& g) {
    sides(g);
    zeroMoney(g);
    setDeployPoint(g, "Red", 500, 3800);
    setDeployPoint(g, "Blue", 3800, 3800);
    setDeployPoint(g, "Yellow", 0, 0);
    setDeployPoint(g, "Green", 0, 0);
    newWorld(g, "Campaign08", 4270, 4270, "Ground01.png");

    terrain(g);
    ore(g);
    g.battle.colour("Red").money = 2000;
    if (inPlay(g, "Red")) placeUnit(g, "Base", "Red", 500, 4000);
    blue(g);
}

}  // namespace tarvoss
