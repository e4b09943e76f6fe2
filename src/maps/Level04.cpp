// SPDX-License-Identifier: GPL-3.0-or-later
// Map 4, "Ore Rush": map 3's corners without the lake, a rich field of ore in the middle.
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

void Level04(Game& g) {
    zeroMoney(g);
    mediterraneanDeployPoints(g);
    newWorld(g, "Level04", 4270, 4270, "Ground01.png");

    constexpr float kOuter[][2] = {{300, 1000}, {4100, 3300}, {500, 3200}, {4100, 900}};
    for (const auto& d : kOuter) DefineOre(g, d[0], d[1], 2500);
    oreRushField(g, 1800, 20);
    oreRushTerrain(g);
    mediterraneanForces(g, "Tank09", 3000);
}

}  // namespace tarvoss
