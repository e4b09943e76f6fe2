// SPDX-License-Identifier: GPL-3.0-or-later
// Map 2, "Pigs in the Middle": Red at the top, Green at the bottom, Blue and Yellow back to
// back in the middle.
#include <array>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"

namespace tarvoss {

namespace {

struct PigsForce {
    const char* colour;
    float baseX, baseY;
    float deployX, deployY;
    float unitX, unitY;  // the first of two Tank02, the second 60 to its right
    float rotation;
};

constexpr std::array<PigsForce, 4> kForces{{
    {"Red", 1700, 400, 1450, 600, 2060, 600, 180},
    {"Blue", 1400, 2600, 1100, 2400, 1760, 2400, 0},
    {"Yellow", 2100, 2600, 2400, 2800, 2160, 2800, 180},
    {"Green", 1700, 4800, 1450, 4600, 2060, 4600, 0},
}};

void pigsOre(Game& g) {
    constexpr float kDeposits[][2] = {{500, 400},  {3000, 400},  {500, 4800},  {3000, 4800},
                                      {600, 2200}, {500, 2500}, {2900, 2200}, {3000, 2500}};
    for (const auto& d : kDeposits) DefineOre(g, d[0], d[1], 5000);
}

void pigsRocks(Game& g) {
    placeRock(g, "Rocks3.png", 2700, 2500, 90);
    placeRock(g, "Rocks5.png", 1300, 1700, 135);
    placeRock(g, "Rocks4.png", 1500, 1700, 135);
}

// Eight loose groups of five between the home corners and the middle. Each group draws how
// loose it is; every further member strays by one more step of that.
void pigsGroves(Game& g) {
    struct Grove {
        const char* picture;
        float x, y;
    };
    static constexpr Grove kGroves[] = {
        {"Trees.png", 900, 1200},  {"Trees.png", 2500, 1300},  {"Trees.png", 1700, 1300},
        {"Trees.png", 900, 3900},  {"Trees.png", 2500, 3800},  {"Trees2.png", 1700, 3700},
        {"Trees2.png", 700, 3100}, {"Trees2.png", 2800, 1800},
    };
    constexpr int kMembers = 5;
    for (const auto& grove : kGroves) {
        const int step = g.random(20, 40);
        for (int m = 1; m <= kMembers; ++m) {
            const int scatter = step * m;
            const float x = grove.x + g.random(-scatter, scatter);
            const float y = grove.y + g.random(-scatter, scatter);
            const float rotation = static_cast<float>(g.random(0, 180));
            placeTree(g, grove.picture, x, y, rotation);
        }
    }
}

}  // namespace

void Level02(Game& g) {
    zeroMoney(g);
    for (const auto& f : kForces) setDeployPoint(g, f.colour, f.deployX, f.deployY);
    newWorld(g, "Level02", 3416, 5124, "Ground01.png");

    pigsOre(g);
    pigsRocks(g);
    placeBorderRows(g, BorderRows{.top = 25, .bottom = 25, .left = 32, .right = 32});
    pigsGroves(g);
    for (const auto& f : kForces) {
        if (!inPlay(g, f.colour)) continue;
        g.battle.colour(f.colour).money = 3000;
        placeUnit(g, "Tank02", f.colour, f.unitX, f.unitY, f.rotation);
        placeUnit(g, "Tank02", f.colour, f.unitX + 60, f.unitY, f.rotation);
        placeUnit(g, "Base", f.colour, f.baseX, f.baseY);
    }
}

}  // namespace tarvoss
