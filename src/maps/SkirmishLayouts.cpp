// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/SkirmishLayouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapKit.h"

namespace tarvoss {

namespace {

constexpr int kSiegeMoney = 5000;
constexpr int kSiegeTries = 101;

// A straight line of trees with its own scatter.
struct TreeLine {
    const char* picture;
    int count;
    float x0, y0, dx, dy;
    int jitterX, jitterY;
};

void placeLines(Game& g, const TreeLine* lines, int n) {
    for (int i = 0; i < n; ++i) {
        const TreeLine& l = lines[i];
        placeTreeLine(g, l.picture, l.count, l.x0, l.y0, l.dx, l.dy, l.jitterX, l.jitterY);
    }
}

// One colour's corner on maps 3 and 4: two units in a row, then the base.
struct CornerForce {
    const char* colour;
    float baseX, baseY;
    float deployX, deployY;
    float unitX, unitY;  // the first unit; the second stands 60 to its right
    float rotation;
};

constexpr std::array<CornerForce, 4> kMediterraneanCorners{{
    {"Red", 500, 300, 500, 500, 660, 600, 180},
    {"Blue", 3800, 4000, 3800, 3800, 3960, 3700, 0},
    {"Yellow", 500, 4000, 500, 3800, 660, 3700, 0},
    {"Green", 3800, 300, 3800, 500, 3960, 600, 180},
}};

// One colour on maps 5 and 8: the base, then a column of two units between it and the
// deployment point.
struct PlainsForce {
    const char* colour;
    float baseX, baseY;
    float deployY;
    float longShotY, pumaY;  // both at the base's x
    float rotation;
};

constexpr std::array<PlainsForce, 4> kPlainsForces{{
    {"Red", 1900, 1500, 1900, 1700, 1800, 90},
    {"Blue", 5000, 4700, 4300, 4500, 4400, 270},
    {"Yellow", 2000, 4700, 4300, 4500, 4400, 90},
    {"Green", 5000, 500, 900, 700, 800, 270},
}};

}  // namespace

// ---- Map 1 ----

void bushlandRocks(Game& g) {
    placeRock(g, "Rocks3.png", 1700, 1400, 90);
    placeRock(g, "Rocks2.png", 1900, 1400, 90);
}

void bushlandBorderTrees(Game& g) {
    placeBorderRows(g, BorderRows{.top = 25, .bottom = 25, .left = 25, .right = 25});
}

void bushlandInteriorTrees(Game& g) {
    static constexpr TreeLine kLines[] = {
        {"Trees.png", 7, 670, 1020, 70, 20, 30, 30},
        {"Trees.png", 13, 2500, 1000, 20, 70, 30, 30},
        {"Trees.png", 8, 1010, 1680, 10, 80, 30, 30},
        {"Trees.png", 7, 1000, 2300, 70, 20, 30, 30},
        {"Trees.png", 5, 1600, 2000, 70, 20, 30, 30},
    };
    placeLines(g, kLines, static_cast<int>(std::size(kLines)));
}

void bushlandTerrain(Game& g) {
    bushlandRocks(g);
    bushlandBorderTrees(g);
    bushlandInteriorTrees(g);
}

// ---- Map 3 ----

void mediterraneanLake(Game& g) {
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 10; ++j) {
            const float x = 1200.0f + 180.0f * j + g.random(-30, 30);
            const float y = 1200.0f + 160.0f * (i - 1) + g.random(-80, 80);
            const float rotation = static_cast<float>(g.random(0, 180));
            placeWater(g, x, y, rotation);
        }
    }
    for (int j = 1; j <= 4; ++j) {  // the lake's top edge
        const float x = 1400.0f + 180.0f * j + g.random(-30, 30);
        const float y = 1100.0f + g.random(-60, 60);
        const float rotation = static_cast<float>(g.random(0, 180));
        placeWater(g, x, y, rotation);
    }
}

void mediterraneanRock(Game& g) { placeRock(g, "Rocks2.png", 1100, 900, 135); }

void mediterraneanTrees(Game& g, int lines) {
    // Around the shore, clear of the lake, the ore, the four corners and (for the first
    // eight) of the south, so a map may leave out the last two and keep the south-west open.
    static constexpr TreeLine kLines[kMediterraneanTreeLines] = {
        {"Trees.png", 5, 1150, 600, 90, 70, 50, 50},     // north-west, by the rock
        {"Trees2.png", 5, 2700, 800, 130, 40, 70, 70},   // north-east of the lake
        {"Trees.png", 5, 400, 1400, 80, 110, 70, 70},    // west shore
        {"Trees2.png", 5, 950, 2400, 50, 110, 60, 60},   // west of the lake
        {"Trees.png", 5, 3500, 1300, -40, 120, 80, 80},  // east shore
        {"Trees2.png", 5, 3400, 2400, 60, 100, 60, 60},  // east, south of the middle
        {"Trees.png", 5, 1700, 500, 120, 30, 400, 50},   // north, widely strewn
        {"Trees2.png", 5, 300, 2500, 40, 110, 50, 50},   // far west
        {"Trees.png", 5, 900, 3050, 100, 80, 70, 70},    // south-west
        {"Trees2.png", 5, 1300, 3650, 100, 60, 100, 100},  // south-west, towards the south
    };
    placeLines(g, kLines, std::clamp(lines, 0, kMediterraneanTreeLines));
}

void mediterraneanDeployPoints(Game& g) {
    for (const auto& c : kMediterraneanCorners) setDeployPoint(g, c.colour, c.deployX, c.deployY);
}

void mediterraneanForces(Game& g, const std::string& unitType, int money) {
    for (const auto& c : kMediterraneanCorners) {
        if (!inPlay(g, c.colour)) continue;
        g.battle.colour(c.colour).money = money;
        placeUnit(g, unitType, c.colour, c.unitX, c.unitY, c.rotation);
        placeUnit(g, unitType, c.colour, c.unitX + 60, c.unitY, c.rotation);
        placeUnit(g, "Base", c.colour, c.baseX, c.baseY);
    }
}

// ---- Map 4 ----

void oreRushRocks(Game& g) {
    placeRock(g, "Rocks3.png", 2200, 2500, 135);
    placeRock(g, "Rocks2.png", 2500, 2500, 135);
    placeRock(g, "Rocks1.png", 2300, 2300, 25);
    placeRock(g, "Rocks5.png", 2300, 2700, 15);
    placeRock(g, "Rocks4.png", 2600, 2300, 25);
    placeRock(g, "Rocks4.png", 1600, 3100, 60);
    placeRock(g, "Rocks2.png", 3100, 1600, 60);
    placeRock(g, "Rocks5.png", 1800, 1700, -60);
    placeRock(g, "Rocks1.png", 3100, 3000, 70);
    placeRock(g, "Rocks1.png", 3000, 3100, 60);
}

void oreRushField(Game& g, float firstY, int shift) {
    for (int i = 1; i <= 6; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const float x = 1500.0f + 250.0f * i + g.random(-shift, shift);
            const float y = firstY + 250.0f * j + g.random(-shift, shift);
            const int amount = g.random(500, 4000);
            DefineOre(g, x, y, amount);
        }
    }
}

void oreRushTerrain(Game& g) {
    oreRushRocks(g);
    mediterraneanTrees(g);
}

// ---- Map 5 ----

namespace {

void desolatePlainsRocks(Game& g) {
    placeRock(g, "Rocks3.png", 2200, 2500, 135);
    placeRock(g, "Rocks1.png", 2400, 2600, 135);
    placeRock(g, "Rocks2.png", 1800, 1200, 135);
    placeRock(g, "Rocks3.png", 2000, 1200, 135);
    placeRock(g, "Rocks5.png", 3000, 3200, -135);
    placeRock(g, "Rocks4.png", 4000, 3900, -135);
    placeRock(g, "Rocks3.png", 4300, 4300, -135);
    placeRock(g, "Rocks1.png", 4400, 4000, 30);
}

void desolatePlainsInteriorTrees(Game& g) {
    // Ten loose lines of five spread over the plain, clear of the four bases.
    static constexpr TreeLine kLines[] = {
        {"Trees.png", 5, 600, 2000, 100, 70, 60, 60},
        {"Trees2.png", 5, 2800, 600, 120, 50, 70, 70},
        {"Trees.png", 5, 3600, 1800, 90, 100, 60, 60},
        {"Trees2.png", 5, 2400, 3700, 120, -50, 80, 80},
        {"Trees.png", 5, 4400, 2800, 100, 80, 70, 70},
        {"Trees2.png", 5, 1200, 3400, 110, 60, 60, 60},
        {"Trees.png", 5, 4000, 1000, -60, 100, 60, 60},
        {"Trees2.png", 5, 700, 500, 130, 40, 50, 50},
        {"Trees.png", 5, 5400, 2400, 60, 120, 70, 70},
        {"Trees2.png", 5, 1500, 2300, 40, 110, 100, 100},
    };
    placeLines(g, kLines, static_cast<int>(std::size(kLines)));
}

}  // namespace

void desolatePlainsTerrain(Game& g) {
    desolatePlainsRocks(g);
    placeBorderRows(g, BorderRows{.top = 40, .bottom = 40, .left = 35, .right = 35,
                                  .rightInset = 43, .rightStartY = 77});
    desolatePlainsInteriorTrees(g);
}

void desolatePlainsDeployPoints(Game& g) {
    for (const auto& c : kPlainsForces) setDeployPoint(g, c.colour, c.baseX, c.deployY);
}

void desolatePlainsForces(Game& g, int money) {
    for (const auto& c : kPlainsForces) {
        if (!inPlay(g, c.colour)) continue;
        g.battle.colour(c.colour).money = money;
        placeUnit(g, "Base", c.colour, c.baseX, c.baseY);
        placeUnit(g, "Tank04", c.colour, c.baseX, c.longShotY, c.rotation);
        placeUnit(g, "Tank06", c.colour, c.baseX, c.pumaY, c.rotation);
    }
}

namespace {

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
    const float pumaY = baseY + kSiegePumaBelowBase;
    placeUnit(g, "Base", colour, baseX, baseY);
    placeUnit(g, "Tank06", colour, baseX, pumaY, 90);
    setDeployPoint(g, colour, baseX, pumaY);
    g.battle.colour(colour).money = kSiegeMoney;
}

}  // namespace

void siegeBaseSearch(Game& g) {
    // The colours still to place, in turn order; Red (when in play) always comes first.
    std::vector<std::string> waiting;
    for (const char* c : BattleState::kColours)
        if (inPlay(g, c)) waiting.emplace_back(c);
    const WorldLimits w = g.battle.worldLimits;
    for (int k = 0; k < kSiegeTries && !waiting.empty(); ++k) {
        const float x = static_cast<float>(g.random(300, static_cast<int>(w.XMax) - 300));
        const float y = static_cast<float>(g.random(300, static_cast<int>(w.YMax) - 300));
        if (refused(g, x, y, 5000.0f - 50.0f * k)) continue;
        const std::string colour = waiting.front();
        waiting.erase(waiting.begin());
        if (colour == "Red")
            placeColour(g, colour, kSiegeRedBase.x, kSiegeRedBase.y);  // whatever the point drawn
        else
            placeColour(g, colour, x, y);
    }
}

}  // namespace tarvoss
