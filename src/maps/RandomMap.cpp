// SPDX-License-Identifier: GPL-3.0-or-later
// Map 7, "Random Map Generator": a square world scattered with ore, rocks and trees, and the
// players' bases or armies placed by rejection sampling, all from the random map options.
#include "maps/RandomMap.h"

#include <cmath>
#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/MapBuilders.h"

namespace tarvoss {

namespace {

// Per axis: the square of side 2 * d around (ox, oy).
bool within(float x, float y, float ox, float oy, float d) {
    // Strictly less on both axes: a point exactly d away is outside, and with d = 0 nothing is
    // within, not even the same point.
    return std::fabs(x - ox) < d && std::fabs(y - oy) < d;
}

// Empty slots and units without a view are passed over, as they have no position to compare.
bool nearAnyUnit(const Game& g, float x, float y, float d) {
    for (const auto& u : g.battle.tankObjects)
        if (u && u->view && within(x, y, u->x(), u->y(), d)) return true;
    return false;
}

bool nearAnyDeposit(const Game& g, float x, float y, float d) {
    for (const auto& o : g.battle.oreObjects)
        if (o.view && within(x, y, o.view->x, o.view->y, d)) return true;
    return false;
}

int playersInPlay(const Game& g) {
    int n = 0;
    for (const char* c : BattleState::kColours) n += inPlay(g, c) ? 1 : 0;
    return n;
}

// The first colour in play, in turn order, that has not been given its forces yet.
const char* nextUnplaced(const Game& g, int placed) {
    // Colours not in play are skipped before counting, so placed indexes only those taking part.
    // With Red, Yellow and Green in play and placed = 1, Blue is passed over and Yellow is
    // returned. Null comes back once placed reaches the number in play; callers test for that
    // first.
    int seen = 0;
    for (const char* c : BattleState::kColours) {
        if (!inPlay(g, c)) continue;
        if (seen++ == placed) return c;
    }
    return nullptr;
}

struct ArmyUnit {
    const char* type;
    float dx, dy;
    const char* order;
};

// Offsets from the drawn point. The widest is 400 to the right, which matches the 400 margin in
// randomArmyPlacement: a point drawn at side - 400 puts that unit at the world's edge, not beyond
// it.
constexpr ArmyUnit kRandomArmy[] = {
    {"Tank01", 0, 0, "Escort6"},  {"Tank01", 80, 0, "Random10"},  {"Tank04", 160, 0, "None"},
    {"Tank03", 250, 0, "None"},   {"Tank06", 400, 200, "Escort6"}, {"Tank10", 80, 200, "None"},
    {"Tank09", 160, 200, "None"}, {"Tank13", 250, 200, "None"},
};

// The deployment point and the Tank06 share the spot 200 below the base. As bases are drawn at
// least 300 from the edge, that spot stays at least 100 inside.
void placeBase(Game& g, const char* colour, float x, float y, int money) {
    g.battle.colour(colour).money = money;
    setDeployPoint(g, colour, x, y + 200);
    placeUnit(g, "Base", colour, x, y, 0);
    placeUnit(g, "Tank06", colour, x, y + 200, 90);
}

void placeArmy(Game& g, const char* colour, float x, float y) {
    setDeployPoint(g, colour, x, y + 200);
    for (const auto& a : kRandomArmy) placeUnit(g, a.type, colour, x + a.dx, y + a.dy, 180).AI = a.order;
}

}  // namespace

RandomMapSize randomMapSize(std::string_view mapSize) {
    if (mapSize == "Small") return {4, 0, 4};
    if (mapSize == "Large") return {6, 2, 8};
    if (mapSize == "Massive") return {7, 3, 11};
    if (mapSize == "Gigantic") return {8, 4, 14};
    return {5, 0, 5};
}

// "Small" gives 4 tiles, 3416 a side; "Gigantic" gives 8, 6832.
float randomMapSide(std::string_view mapSize) {
    return kGroundTile * static_cast<float>(randomMapSize(mapSize).tiles);
}

// A "Scarce" choice on a "Massive" map asks for 12 + 3 = 15. An unknown ore value keeps 16.
int oreDepositsAsked(const RandomMapOptions& o) {
    int asked = 16;
    if (o.mapOre == "Scarce") asked = 12;
    if (o.mapOre == "Plentiful") asked = 20;
    if (o.mapOre == "Glorious") asked = 24;
    return asked + randomMapSize(o.mapSize).extraOre;
}

// The size factor multiplies both counts: "Mountains" on a "Large" map, factor 8, gives 160 rocks
// and 16 trees.
RandomMapScenery sceneryAsked(const RandomMapOptions& o) {
    const int f = randomMapSize(o.mapSize).sceneryFactor;
    if (o.mapScenery == "Barren") return {2 * f, 1 * f, false};
    if (o.mapScenery == "Deep Forest") return {1 * f, 20 * f, true};
    if (o.mapScenery == "Mountains") return {20 * f, 2 * f, true};
    return {3 * f, 12 * f, false};
}

int startingCredits(std::string_view mapMoney) {
    if (mapMoney == "Scarce") return 1000;
    if (mapMoney == "Plentiful") return 5000;
    if (mapMoney == "Glorious") return 10000;
    return 3000;
}

// The separation from the units placed so far shrinks by 50 each attempt, to 0 at the last,
// so every player finds a place unless its candidates keep landing on ore.
void randomBasePlacement(Game& g) {
    const int money = startingCredits(g.randomMapOptions.mapMoney);
    zeroMoney(g);
    const int needed = playersInPlay(g);
    const float side = g.battle.worldLimits.XMax;
    int placed = 0;
    // 101 attempts. With a side of 3416 two candidates differ by at most 2816 per axis, so once a
    // base stands, no second one can pass before k = 44, when the separation is down to 2800.
    for (int k = 0; k <= 100; ++k) {
        const float x = static_cast<float>(g.random(300, static_cast<int>(side) - 300));
        const float y = static_cast<float>(g.random(300, static_cast<int>(side) - 300));
        if (nearAnyUnit(g, x, y, 5000.0f - 50.0f * k) || nearAnyDeposit(g, x, y, 200)) continue;
        // The loop keeps drawing after the last player is placed, so the number of attempts does
        // not depend on how soon places are found. This test also keeps a null colour from
        // reaching placeBase.
        if (placed >= needed) continue;
        placeBase(g, nextUnplaced(g, placed), x, y, money);
        ++placed;
    }
}

void randomArmyPlacement(Game& g) {
    zeroMoney(g);
    const int needed = playersInPlay(g);
    const float side = g.battle.worldLimits.XMax;
    int placed = 0;
    for (int k = 0; k <= 200; ++k) {
        const float x = static_cast<float>(g.random(400, static_cast<int>(side) - 400));
        const float y = static_cast<float>(g.random(400, static_cast<int>(side) - 400));
        // The separation shrinks by 25 over 201 attempts, reaching 0 at k = 200. Deposits are not
        // tested, so an army may stand on ore.
        if (nearAnyUnit(g, x, y, 5000.0f - 25.0f * k)) continue;
        if (placed >= needed) continue;
        placeArmy(g, nextUnplaced(g, placed), x, y);
        ++placed;
    }
}

void Level07(Game& g) {
    const RandomMapOptions& o = g.randomMapOptions;
    zeroMoney(g);
    g.battle.buyMenuOptions = o.mapTech;
    if (o.mapTech <= 17) g.battle.computerNoAirUnits = 1;

    const float side = randomMapSide(o.mapSize);
    newWorld(g, "Level07", side, side, o.mapType == "Snow" ? "Ground02.png" : "Ground01.png");
    // Ore goes down after newWorld and before the forces: placement reads the world's limits, and
    // the base search can keep 200 away only from deposits that already exist.
    randomOrePlacement(g, oreDepositsAsked(o));
    // Only "Armies" leaves out the bases; an unknown game type gets them.
    if (o.mapGameType != "Armies")
        randomBasePlacement(g);
    else
        randomArmyPlacement(g);

    const RandomMapScenery scenery = sceneryAsked(o);
    if (scenery.mainlyAir) g.battle.computerMainlyAirUnits = 20;
    randomRockPlacement(g, scenery.rocks);
    randomTreePlacement(g, scenery.trees);
}

}  // namespace tarvoss
