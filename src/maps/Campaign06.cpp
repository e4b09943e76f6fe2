// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 6: the Desolate Plains, three sides at war with each other: Red, the Blue Alliance
// and the Golden Dawn (Yellow). Rich ore in the south and the east.
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

// Sets up a three-sided battle: first the sides and their rules, then deployment points and the
// world, and last what stands in it, from terrain and ore to bases with a few units. All steps
// write to the same Game, so their order in Campaign06 matters: forces() hands out its money only
// after zeroMoney() has run, and places its units once newWorld() has been called.
void sides(Game& g) {
    BattleState& b = g.battle;
    b.colour("Blue").player = "Computer";
    b.colour("Yellow").player = "Computer";
    b.buyMenuOptions = 13;
    b.computerNoAirUnits = 1;
    b.computerMainlyRocketUnits = 2;
    b.diffStatus = 2;
}

void ore(Game& g) {
    struct Deposit {
        float x, y;
        int amount;
    };
    constexpr Deposit kMiddle[] = {{1000, 1000, 2000}, {800, 1200, 2000},  {3000, 2200, 3000},
                                   {2700, 2300, 2000}, {1300, 2900, 3000}, {3250, 1300, 2000}};
    for (const auto& d : kMiddle) DefineOre(g, d.x, d.y, d.amount);
    for (int i = 0; i < 3; ++i) {
        // The limits keep random deposits 500 from each edge of the 5978 by 5124 world: 5978 - 500
        // = 5478 and 5124 - 500 = 4624.
        const float x = static_cast<float>(g.random(500, 5478));
        const float y = static_cast<float>(g.random(500, 4624));
        DefineOre(g, x, y, 3000);
    }
    constexpr float kRich[][2] = {{1000, 4700}, {1300, 4500}, {3300, 4500}, {3100, 4300},
                                  {5600, 1500}, {5300, 1600}, {5400, 1800}};
    // Seven times 6000 makes 42000, three times the 14000 of the six middle deposits together.
    for (const auto& d : kRich) DefineOre(g, d[0], d[1], 6000);
}

void forces(Game& g) {
    for (const char* c : {"Red", "Blue", "Yellow"}) g.battle.colour(c).money = 2500;

    placeUnit(g, "Base", "Red", 1900, 1500);
    placeUnit(g, "Tank04", "Red", 2100, 1700, 90);
    placeUnit(g, "Tank06", "Red", 2100, 1800, 90);

    placeUnit(g, "Base", "Blue", 5000, 700);
    placeUnit(g, "Tank03", "Blue", 4900, 1500).AI = "Stationary9";
    placeUnit(g, "Tank13", "Blue", 5000, 1500).AI = "Stationary9";

    placeUnit(g, "Base", "Yellow", 2000, 4700);
    for (float x : {500.0f, 600.0f, 700.0f}) placeUnit(g, "Tank05", "Yellow", x, 3800).AI = "Stationary5";
}

}  // namespace

void Campaign06(Game& g) {
    sides(g);
    zeroMoney(g);
    // Each of these three points lies beside its base, towards the map's middle: Red's 200 below y
    // 1500, Yellow's 150 above y 4700.
    setDeployPoint(g, "Red", 1900, 1700);
    setDeployPoint(g, "Blue", 5000, 850);
    setDeployPoint(g, "Yellow", 2000, 4550);
    setDeployPoint(g, "Green", 0, 0);
    newWorld(g, "Campaign06", 5978, 5124, "Ground01.png");

    desolatePlainsTerrain(g);
    ore(g);
    forces(g);
}

}  // namespace tarvoss
