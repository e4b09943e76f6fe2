// SPDX-License-Identifier: GPL-3.0-or-later
// Map 5, "Desolate Plains": a wide plain ringed by trees, ore strewn at random.
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

void Level05(Game& g) {
    zeroMoney(g);
    desolatePlainsDeployPoints(g);
    newWorld(g, "Level05", 5978, 5124, "Ground01.png");

    desolatePlainsTerrain(g);
    randomOrePlacement(g, 16);  // before the bases: deposits may lie right beside one
    desolatePlainsForces(g, 3000);
}

}  // namespace tarvoss
