// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/ScenarioLayouts.h"

#include <string>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "maps/MapKit.h"

namespace tarvoss {

namespace {

struct FixedRock {
    const char* picture;
    float x, y, rotation;
};

constexpr FixedRock kValleyRocks[] = {
    {"Rocks1.png", 2000, 100, 90},    {"Rocks2.png", 2200, 500, 135},   {"Rocks2.png", 2300, 700, -135},
    {"Rocks4.png", 2200, 800, -135},  {"Rocks3.png", 2000, 2000, 135},  {"Rocks4.png", 2200, 2100, 135},
    {"Rocks5.png", 2100, 2300, 135},  {"Rocks2.png", 2700, 2000, 90},   {"Rocks1.png", 1800, 1600, 0},
    {"Rocks2.png", 1600, 1400, 20},   {"Rocks3.png", 1400, 2300, 30},   {"Rocks1.png", 1600, 2400, 90},
    {"Rocks5.png", 1100, 400, 60},
};

// Holds no scatter of its own: valleyLayout passes 30 on both axes for all the lines.
struct TreeLine {
    const char* picture;
    int count;
    float x0, y0, dx, dy;
};

// The last line steps left and down: its four trees run from (2800, 1300) to (2680, 1540), before
// the shifts.
constexpr TreeLine kValleyTrees[] = {
    {"Trees2.png", 6, 400, 1000, 120, 20}, {"Trees.png", 6, 600, 1600, 30, 80},
    {"Trees2.png", 6, 800, 1600, 30, 80},  {"Trees2.png", 6, 2200, 3000, 50, 80},
    {"Trees.png", 6, 2000, 3200, 50, 80},  {"Trees.png", 4, 2800, 1300, -40, 80},
};

// A mountain rock: random image, then the shifts (x before y), then a turn of 0..360.
void randomRock(Game& g, float x, float y, int shiftX, int shiftY) {
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open. A shift of 0 still makes its call to g.random, so edge rocks go through the
    // same four calls as the others.
    const std::string picture = "Rocks" + std::to_string(g.random(1, 5)) + ".png";
    const float px = x + static_cast<float>(g.random(-shiftX, shiftX));
    const float py = y + static_cast<float>(g.random(-shiftY, shiftY));
    const float rotation = static_cast<float>(g.random(0, 360));
    placeRock(g, picture, px, py, rotation);
}

// Start and step of a ridge; mountainLayout puts four rocks on each. The first runs from (1500,
// 1000) to (1890, 700).
struct Ridge {
    float x0, y0, dx, dy;
};

constexpr Ridge kShortRidges[] = {
    {1500, 1000, 130, -100}, {1300, 1500, -130, 100}, {3300, 1500, -130, 50},
    {1900, 2500, -40, 120},  {1700, 2800, -40, 120},
};

// With a step of 170, 31 rocks span 5100 pixels from the first to the last.
constexpr int kEdgeRocks = 31;
constexpr float kMountainStep = 170;

}  // namespace

void valleyLayout(Game& g) {
    for (const auto& r : kValleyRocks) placeRock(g, r.picture, r.x, r.y, r.rotation);
    for (const auto& t : kValleyTrees) placeTreeLine(g, t.picture, t.count, t.x0, t.y0, t.dx, t.dy, 30, 30);
}

void mountainLayout(Game& g) {
    placeRock(g, "Rocks3.png", 2500, 2600, 135);
    placeRock(g, "Rocks4.png", 2600, 2700, 135);
    for (const auto& r : kShortRidges)
        for (int k = 0; k < 4; ++k) randomRock(g, r.x0 + r.dx * k, r.y0 + r.dy * k, 50, 50);
    // Edge rows: only the coordinate across the edge is shifted.
    for (int k = 0; k < kEdgeRocks; ++k) randomRock(g, 177 + kMountainStep * k, 77, 0, 50);
    // The bottom row and the right column use the fixed coordinate 4143 and not worldLimits, so a
    // world of another size would need other numbers here.
    for (int k = 0; k < kEdgeRocks; ++k) randomRock(g, 177 + kMountainStep * k, 4143, 0, 50);
    for (int k = 0; k < kEdgeRocks; ++k) randomRock(g, 277, 227 + kMountainStep * k, 50, 0);
    for (int k = 0; k < kEdgeRocks; ++k) randomRock(g, 4143, 227 + kMountainStep * k, 50, 0);
    // The inner ridges stand 200 and 400 above the bottom row. Eleven rocks run from x = 1977 to
    // 3677, then six from 2077 to 2927.
    for (int k = 0; k < 11; ++k) randomRock(g, 1977 + kMountainStep * k, 3943, 0, 50);
    for (int k = 0; k < 6; ++k) randomRock(g, 2077 + kMountainStep * k, 3743, 0, 50);
}

// All four points are set whether or not the colour is in play.
void armyMapMoneyAndDeployPoints(Game& g) {
    zeroMoney(g);
    setDeployPoint(g, "Red", 500, 500);
    setDeployPoint(g, "Blue", 2600, 2900);
    setDeployPoint(g, "Yellow", 500, 2850);
    setDeployPoint(g, "Green", 2600, 600);
}

// A colour not in play is skipped whole, leaving its corner empty.
void placeTwoRowArmies(Game& g, const TwoRowArmy& army, const std::array<TwoRowCorner, 4>& corners) {
    for (const auto& c : corners) {
        if (!inPlay(g, c.colour)) continue;
        for (std::size_t i = 0; i < army.size(); ++i) {
            // Slots 0 to 3 form the front row and 4 to 7 the back, and i % 4 reuses the same x
            // positions. Slot 5 therefore stands straight behind slot 1, at x[1] and backY.
            const float y = i < 4 ? c.frontY : c.backY;
            // Must stay a reference: the order is written after placement, and a copy would lose
            // it.
            Unit& u = placeUnit(g, army[i].type, c.colour, c.x[i % 4], y, c.rotation);
            u.AI = army[i].order;
        }
    }
}

}  // namespace tarvoss
