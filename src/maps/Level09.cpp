// SPDX-License-Identifier: GPL-3.0-or-later
// Map 9, "Red Under Siege": Red holds a fixed corner; the others are put wherever the map
// still has room, as far from everything as can be found.
#include <cmath>
#include <string>
#include <vector>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

constexpr float kRedBaseX = 1000, kRedBaseY = 1000;
constexpr float kPumaBelowBase = 200;
constexpr int kMoney = 5000;
constexpr int kTries = 101;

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

bool within(float ax, float ay, float bx, float by, float d) {
    return std::fabs(ax - bx) < d && std::fabs(ay - by) < d;
}

// A candidate is refused near anything already standing (the clearance shrinks try by try)
// and within 200 of any deposit.
bool refused(const Game& g, float x, float y, float clearance) {
    for (const auto& u : g.battle.tankObjects)
        if (within(u->x(), u->y(), x, y, clearance)) return true;
    for (const auto& d : g.battle.oreObjects)
        if (within(d.view->x, d.view->y, x, y, 200)) return true;
    return false;
}

void placeColour(Game& g, const std::string& colour, float baseX, float baseY) {
    const float pumaY = baseY + kPumaBelowBase;
    placeUnit(g, "Base", colour, baseX, baseY);
    placeUnit(g, "Tank06", colour, baseX, pumaY, 90);
    setDeployPoint(g, colour, baseX, pumaY);
    g.battle.colour(colour).money = kMoney;
}

}  // namespace

void siegeBaseSearch(Game& g) {
    // The colours still to place, in turn order; Red (when in play) always comes first.
    std::vector<std::string> waiting;
    for (const char* c : BattleState::kColours)
        if (inPlay(g, c)) waiting.emplace_back(c);
    const WorldLimits w = g.battle.worldLimits;
    for (int k = 0; k < kTries && !waiting.empty(); ++k) {
        const float x = static_cast<float>(g.random(300, static_cast<int>(w.XMax) - 300));
        const float y = static_cast<float>(g.random(300, static_cast<int>(w.YMax) - 300));
        if (refused(g, x, y, 5000.0f - 50.0f * k)) continue;
        const std::string colour = waiting.front();
        waiting.erase(waiting.begin());
        if (colour == "Red")
            placeColour(g, colour, kRedBaseX, kRedBaseY);  // whatever the point drawn
        else
            placeColour(g, colour, x, y);
    }
}

void Level09(Game& g) {
    zeroMoney(g);
    setDeployPoint(g, "Red", kRedBaseX, kRedBaseY + kPumaBelowBase);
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
