// SPDX-License-Identifier: GPL-3.0-or-later
// Map 1, "The Bushland": four corners, seven deposits, trees along every edge.
#include <array>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/HintOverlay.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

// Builds a skirmish map from one table with a row per colour. Level01 walks the table twice:
// before newWorld() to set the deployment points of all four colours, and after the ore and rocks
// to give money, tanks and a base to those in play. The trees come last.
struct BushlandCorner {
    const char* colour;
    float baseX, baseY;
    float deployX, deployY;
    float unitsX, unitsY;  // the first of three Tank01 in a row 60 apart
    float rotation;
};

constexpr std::array<BushlandCorner, 4> kCorners{{
    {"Red", 500, 300, 500, 500, 760, 400, 180},
    {"Blue", 3000, 3150, 2600, 2900, 2760, 2950, 0},
    {"Yellow", 500, 3150, 500, 2850, 760, 2950, 0},
    {"Green", 3000, 400, 2600, 600, 2760, 600, 180},
}};

void bushlandOre(Game& g) {
    constexpr float kDeposits[][2] = {{1200, 1900}, {2400, 1500}, {1700, 1200}, {800, 900},
                                      {3000, 2600}, {600, 2500},  {2750, 1050}};
    for (const auto& d : kDeposits) DefineOre(g, d[0], d[1], 5000);
}

}  // namespace

void Level01(Game& g) {
    zeroMoney(g);
    for (const auto& c : kCorners) setDeployPoint(g, c.colour, c.deployX, c.deployY);
    newWorld(g, "Level01", 3416, 3416, "Ground01.png");
    // These texts must match the entries in hintLevel()'s table exactly, since showHints() leaves
    // out a hint it cannot find there.
    if (g.app.MaxUnlocked < 2 && g.battle.colour("Red").player == "Human")
        showHints(g, {"End turn", "Arm for attack", "Purchase more units"});

    bushlandOre(g);
    bushlandRocks(g);
    for (const auto& c : kCorners) {
        // A colour out of play keeps its deployment point but gets no money, units or base.
        if (!inPlay(g, c.colour)) continue;
        g.battle.colour(c.colour).money = 3000;
        // Red's three stand at x 760, 820 and 880, all at y 400.
        for (int k = 0; k < 3; ++k) placeUnit(g, "Tank01", c.colour, c.unitsX + 60.0f * k, c.unitsY, c.rotation);
        placeUnit(g, "Base", c.colour, c.baseX, c.baseY);
    }
    bushlandBorderTrees(g);
    bushlandInteriorTrees(g);
}

}  // namespace tarvoss
