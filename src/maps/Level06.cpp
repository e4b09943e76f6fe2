// SPDX-License-Identifier: GPL-3.0-or-later
// Map 6, "Thin Ice": snow, a river with two crossings, private ore in every corner and a wall
// for each human colour.
#include <array>
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"

namespace tarvoss {

namespace {

struct IceForce {
    const char* colour;
    float baseX, baseY;
    float unitX, unitY;  // Tank03 here (the deployment point), Tank02 100 below
    float rotation;
    float ore[2][2];      // two private deposits in the colour's corner
    float wallY, wallX0;  // nine walls 100 apart from wallX0
    float turnedX, turnedY[2];  // the two walls turned 90 at the line's inner end
};

constexpr std::array<IceForce, 4> kForces{{
    {"Red", 1200, 1000, 1500, 1000, 90, {{500, 300}, {600, 600}}, 1400, 800, 1675, {1375, 1275}},
    {"Blue", 5000, 4500, 4700, 4500, 270, {{5500, 4600}, {5600, 4900}}, 4100, 4400, 4375, {4125, 4225}},
    {"Yellow", 1200, 4500, 1500, 4500, 90, {{500, 4600}, {600, 4900}}, 4100, 800, 1675, {4125, 4225}},
    {"Green", 5000, 1000, 4700, 1000, 270, {{5500, 300}, {5600, 600}}, 1400, 4400, 4375, {1375, 1275}},
}};

// Three stretches of river, three pieces wide, north to south; the gaps are the crossings.
void river(Game& g) {
    constexpr int kStretches[][2] = {{0, 9}, {2100, 7}, {3800, 9}};  // first y, rows
    for (const auto& s : kStretches) {
        for (int r = 0; r < s[1]; ++r) {
            for (int j = 1; j <= 3; ++j) {
                const float x = 2600.0f + 180.0f * j + g.random(-60, 60);
                const float y = static_cast<float>(s[0] + 160 * r) + g.random(-50, 50);
                const float rotation = static_cast<float>(g.random(0, 180));
                placeWater(g, x, y, rotation);
            }
        }
    }
}

void fixedRocks(Game& g) {
    placeRock(g, "Rocks3.png", 2250, 3000, 135);
    placeRock(g, "Rocks1.png", 2450, 3100, 135);
    placeRock(g, "Rocks2.png", 2150, 400, 135);
    placeRock(g, "Rocks4.png", 2350, 500, 135);
    placeRock(g, "Rocks5.png", 4750, 1900, 135);
    placeRock(g, "Rocks4.png", 5200, 2100, 135);
    placeRock(g, "Rocks4.png", 2100, 4700, 135);
    placeRock(g, "Rocks4.png", 1000, 300, 135);
}

// Five lines of five rocks: ridges beside both crossings and across the open ice.
void rockLines(Game& g) {
    constexpr float kLines[][4] = {
        {2200, 1500, 60, 100},   // west of the northern crossing
        {3500, 3200, 60, 100},   // east of the southern crossing
        {1000, 2400, 150, 50},   // the western ice
        {4300, 2700, 150, -50},  // the eastern ice
        {1900, 3400, 80, 90},    // west of the southern crossing
    };
    for (const auto& l : kLines) {
        for (int i = 0; i < 5; ++i) {
            const std::string picture = "Rocks" + std::to_string(g.random(1, 5)) + ".png";
            const float x = l[0] + l[2] * i + g.random(-50, 50);
            const float y = l[1] + l[3] * i + g.random(-50, 50);
            const float rotation = static_cast<float>(g.random(0, 360));
            placeRock(g, picture, x, y, rotation);
        }
    }
}

void walls(Game& g, const IceForce& f) {
    for (int k = 0; k < 9; ++k) placeUnit(g, "Wall", f.colour, f.wallX0 + 100.0f * k, f.wallY);
    for (float y : f.turnedY) placeUnit(g, "Wall", f.colour, f.turnedX, y, 90);
}

}  // namespace

void Level06(Game& g) {
    zeroMoney(g);
    for (const auto& f : kForces) setDeployPoint(g, f.colour, f.unitX, f.unitY);
    newWorld(g, "Level06", 5978, 5124, "Ground02.png");

    river(g);
    fixedRocks(g);
    rockLines(g);
    g.battle.computerMainlyAirUnits = 4;
    randomOrePlacement(g, 12);
    for (const auto& f : kForces) {
        if (!inPlay(g, f.colour)) continue;
        g.battle.colour(f.colour).money = 3000;
        placeUnit(g, "Base", f.colour, f.baseX, f.baseY);
        placeUnit(g, "Tank03", f.colour, f.unitX, f.unitY, f.rotation);
        placeUnit(g, "Tank02", f.colour, f.unitX, f.unitY + 100, f.rotation);
        for (const auto& d : f.ore) DefineOre(g, d[0], d[1], 3000);
        if (g.battle.colour(f.colour).player == "Human") walls(g, f);
    }
}

}  // namespace tarvoss
