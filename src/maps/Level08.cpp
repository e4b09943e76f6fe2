// SPDX-License-Identifier: GPL-3.0-or-later
// Map 8, "Deathmatch": map 5 on snow, with rich treasuries and less ore.
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

void Level08(Game& g) {
    zeroMoney(g);
    desolatePlainsDeployPoints(g);
    newWorld(g, "Level08", 5978, 5124, "Ground02.png");

    desolatePlainsTerrain(g);
    randomOrePlacement(g, 10);
    desolatePlainsForces(g, 15000);
}

}  // namespace tarvoss
