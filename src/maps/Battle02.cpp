// SPDX-License-Identifier: GPL-3.0-or-later
// Map 11, "Quick Skirmish": the valley, four armies of eight, no bases.
#include "game/Game.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"
#include "maps/ScenarioLayouts.h"

namespace tarvoss {

namespace {

// Sets up a battle of four equal armies: one list of eight units with their orders is laid out
// once for each corner in the table below. The world is created first, then the valley's scenery,
// then the armies.
constexpr TwoRowArmy kQuickSkirmishArmy{{
    {"Tank01", "Escort6"}, {"Tank01", "Random10"}, {"Tank02", "None"}, {"Tank03", "None"},
    {"Tank06", "Escort6"}, {"Tank06", "Random10"}, {"Tank04", "None"}, {"Tank13", "Escort6"},
}};

// Four x places and two y rows make room for the eight units. The eastern columns are the western
// ones moved by 2580 (300 to 2880, 550 to 3130), and the southern rows are the northern ones moved
// by 2700 (200 to 2900).
constexpr std::array<TwoRowCorner, 4> kQuickSkirmishCorners{{
    {"Red", {300, 380, 460, 550}, 200, 400, 180},
    {"Blue", {2880, 2960, 3040, 3130}, 2900, 3100, 0},
    {"Yellow", {300, 380, 460, 550}, 2900, 3100, 0},
    {"Green", {2880, 2960, 3040, 3130}, 200, 400, 180},
}};

}  // namespace

void Battle02(Game& g) {
    armyMapMoneyAndDeployPoints(g);
    newWorld(g, "Battle02", 3416, 3416, "Ground01.png");
    valleyLayout(g);
    placeTwoRowArmies(g, kQuickSkirmishArmy, kQuickSkirmishCorners);
}

}  // namespace tarvoss
