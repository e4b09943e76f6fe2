// SPDX-License-Identifier: GPL-3.0-or-later
// Map 3, "Mediterranean": a lake fills the middle, ore around its shore.
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

void Level03(Game& g) {
    zeroMoney(g);
    mediterraneanDeployPoints(g);
    newWorld(g, "Level03", 4270, 4270, "Ground01.png");

    constexpr float kShore[][2] = {{300, 1000}, {4100, 3300}, {500, 3200},  {4100, 900},
                                   {2400, 300}, {2300, 3800}, {800, 2100}, {3900, 2100}};
    for (const auto& d : kShore) DefineOre(g, d[0], d[1], 5000);
    mediterraneanRock(g);
    mediterraneanLake(g);
    mediterraneanTrees(g);
    mediterraneanForces(g, "Tank04", 3000);
}

}  // namespace tarvoss
