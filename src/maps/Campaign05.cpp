// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 5: Red holds the ore field of the Ore Rush with four towers; Blue attacks from all
// four corners. Nobody has a base or money, so nobody buys.
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

void unitsAt(Game& g, const std::string& type, const std::string& colour,
             std::initializer_list<std::pair<float, float>> places, float rotation) {
    for (const auto& [x, y] : places) placeUnit(g, type, colour, x, y, rotation);
}

// Five of a type in a row from x0, step apart.
void row(Game& g, const std::string& type, float x0, float step, float y) {
    for (int k = 0; k < 5; ++k) placeUnit(g, type, "Blue", x0 + step * static_cast<float>(k), y);
}

void redDefenders(Game& g) {
    preDeployTower(g, placeUnit(g, "Tank11", "Red", 1600, 2400, 270));
    preDeployTower(g, placeUnit(g, "Tank11", "Red", 3100, 2400, 90));
    preDeployTower(g, placeUnit(g, "Tank11", "Red", 2400, 1700, 0));
    preDeployTower(g, placeUnit(g, "Tank11", "Red", 2400, 3100, 180));
    unitsAt(g, "Tank01", "Red", {{1800, 2100}, {1900, 2000}, {2000, 1900}}, -45);
    placeUnit(g, "Tank10", "Red", 2050, 2150, -45);
    unitsAt(g, "Tank01", "Red", {{2950, 2650}, {2850, 2750}, {2750, 2850}}, 135);
    placeUnit(g, "Tank13", "Red", 2700, 2600, 135);
    unitsAt(g, "Tank03", "Red", {{1800, 2900}, {1900, 2900}}, 180);
    placeUnit(g, "Tank12", "Red", 1850, 2700, 225);
    unitsAt(g, "Tank09", "Red", {{2600, 1900}, {2700, 1900}, {2800, 1900}}, 0);
    placeUnit(g, "Tank02", "Red", 2900, 2100, 45);
    placeUnit(g, "Tank04", "Red", 3000, 2100, 45);
}

void blueAttackers(Game& g) {
    // south-east
    row(g, "Tank01", 3600, 60, 3800);
    row(g, "Tank06", 3650, 60, 3950);
    placeUnit(g, "Tank12", "Blue", 3500, 3900);
    // north-west
    row(g, "Tank01", 500, 60, 800);
    row(g, "Tank03", 550, 80, 650);
    placeUnit(g, "Tank13", "Blue", 300, 800);
    // south-west
    row(g, "Tank01", 500, 60, 3800);
    row(g, "Tank04", 550, 60, 3950);
    placeUnit(g, "Tank12", "Blue", 300, 3800);
    // north-east
    row(g, "Tank01", 3600, 60, 800);
    row(g, "Tank09", 3650, 60, 650);
    placeUnit(g, "Tank14", "Blue", 3400, 600);
}

}  // namespace

void Campaign05(Game& g) {
    g.battle.colour("Blue").player = "Computer";
    zeroMoney(g);
    for (const char* c : BattleState::kColours) setDeployPoint(g, c, 0, 0);  // no bases
    newWorld(g, "Campaign05", 4270, 4270, "Ground01.png");

    oreRushTerrain(g);
    oreRushField(g, 1900, 50);
    redDefenders(g);
    blueAttackers(g);
}

}  // namespace tarvoss
