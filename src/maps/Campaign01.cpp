// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 1: the valley. Six Red units without a base against thirteen Blue ones spread over
// the map; the hints introduce the status bar.
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/HintOverlay.h"
#include "maps/MapBuilders.h"
#include "maps/ScenarioLayouts.h"

namespace tarvoss {

namespace {

struct Placement {
    const char* type;
    float x, y;
    const char* order;
};

void red(Game& g) {
    placeUnit(g, "Tank01", "Red", 300, 200, 180).AI = "Escort6";
    placeUnit(g, "Tank01", "Red", 380, 200, 180);
    placeUnit(g, "Tank01", "Red", 460, 200, 180);
    placeUnit(g, "Tank02", "Red", 550, 200, 180);
    placeUnit(g, "Tank06", "Red", 300, 400, 180);
    placeUnit(g, "Tank10", "Red", 380, 400, 180);
}

// The unit at (3200, 3100) is a Behemoth, picture and values alike: it keeps the strength
// this mission was balanced with.
constexpr Placement kBlue[] = {
    {"Tank01", 2100, 1300, "Stationary20"}, {"Tank01", 2200, 1300, "Random6"},
    {"Tank01", 2300, 1300, "Random8"},      {"Tank01", 1100, 1600, "Stationary20"},
    {"Tank12", 2400, 500, "Stationary20"},  {"Tank01", 2500, 400, "Stationary20"},
    {"Tank05", 2000, 2200, "Random20"},     {"Tank01", 500, 3100, "Random20"},
    {"Tank01", 600, 3100, "Random20"},      {"Tank06", 700, 3100, "Random20"},
    {"Tank13", 3200, 3100, "Stationary20"}, {"Tank01", 3100, 3100, "Stationary20"},
    {"Tank01", 3100, 2000, "Stationary20"},
};

}  // namespace

void Campaign01(Game& g) {
    g.battle.colour("Blue").player = "Computer";
    zeroMoney(g);
    for (const char* c : BattleState::kColours) setDeployPoint(g, c, 0, 0);  // nobody has a base
    newWorld(g, "Campaign01", 3416, 3416, "Ground01.png");
    showHints(g, {"End turn", "Arm for attack", "Go to next active tank", "Change zoom view",
                  "Quit and other options"});

    valleyLayout(g);
    DefineOre(g, 1900, 2250, 4000);
    red(g);
    for (const auto& p : kBlue) placeUnit(g, p.type, "Blue", p.x, p.y).AI = p.order;
}

}  // namespace tarvoss
