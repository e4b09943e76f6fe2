// SPDX-License-Identifier: GPL-3.0-or-later
// Map 10, "The Battlefield": four armies of 22 in the corners of map 1's trees, no bases.
#include <utility>
#include <vector>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/ScenarioLayouts.h"
#include "maps/SkirmishLayouts.h"

namespace tarvoss {

namespace {

// One unit of the army: its x in a western and in an eastern corner, its y in a northern one.
struct BattlefieldSlot {
    const char* type;
    float westX, eastX, northY;
};

// The eastern armies keep the same blocks but put Tank04, Tank05 and Tank09 on their inner
// (western) side.
std::vector<BattlefieldSlot> battlefieldArmy() {
    std::vector<BattlefieldSlot> army;
    for (float y : {400.0f, 550.0f})
        for (int k = 0; k < 5; ++k) army.push_back({"Tank01", 460.0f + 60 * k, 3560.0f + 60 * k, y});
    for (int k = 0; k < 3; ++k) army.push_back({"Tank06", 460.0f + 60 * k, 3560.0f + 60 * k, 700});
    const std::pair<const char*, float> pairs[] = {{"Tank02", 400}, {"Tank03", 550}, {"Tank12", 720}};
    for (const auto& [type, y] : pairs) {
        army.push_back({type, 800, 3900, y});
        army.push_back({type, 880, 3980, y});
    }
    army.push_back({"Tank04", 1040, 3340, 400});
    army.push_back({"Tank05", 1120, 3420, 400});
    army.push_back({"Tank09", 1040, 3340, 550});
    return army;
}

struct BattlefieldCorner {
    const char* colour;
    bool east, south;
    float rotation;
};

constexpr BattlefieldCorner kCorners[] = {
    {"Red", false, false, 180},
    {"Blue", true, true, 0},
    {"Yellow", false, true, 0},
    {"Green", true, false, 180},
};

// A southern army stands as a northern one moved down from y 400..720 to 2780..3100.
constexpr float kSouthShift = 2380;

void battlefieldRocks(Game& g) {
    placeRock(g, "Rocks3.png", 2500, 2500, 90);
    placeRock(g, "Rocks1.png", 2400, 3000, 35);
    placeRock(g, "Rocks2.png", 2200, 3050, 25);
    placeRock(g, "Rocks4.png", 3500, 1500, 90);
    placeRock(g, "Rocks5.png", 3650, 1600, 145);
}

void battlefieldTrees(Game& g) {
    bushlandInteriorTrees(g);
    placeTreeLine(g, "Trees.png", 10, 2070, 120, 70, 20, 30, 30);
    placeTreeLine(g, "Trees.png", 10, 1870, 470, 70, -30, 30, 30);
    placeTreeLine(g, "Trees.png", 10, 3070, 2470, 70, -30, 80, 30);
}

}  // namespace

void Battle01(Game& g) {
    armyMapMoneyAndDeployPoints(g);
    newWorld(g, "Battle01", 4270, 3416, "Ground01.png");
    battlefieldRocks(g);
    battlefieldTrees(g);
    const std::vector<BattlefieldSlot> army = battlefieldArmy();
    for (const auto& c : kCorners) {
        if (!inPlay(g, c.colour)) continue;
        for (const auto& s : army)
            placeUnit(g, s.type, c.colour, c.east ? s.eastX : s.westX, s.northY + (c.south ? kSouthShift : 0),
                      c.rotation);
    }
}

}  // namespace tarvoss
