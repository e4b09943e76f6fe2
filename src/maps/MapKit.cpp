// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/MapKit.h"

#include "game/Game.h"
#include "battle/model/Terrain.h"

namespace tarvoss {

void placeTreeLine(Game& g, const std::string& picture, int n, float x0, float y0, float dx, float dy,
                   int jitterX, int jitterY) {
    // The first item has i = 0, so it stands at the start point apart from its shift. Six trees
    // from (600, 1600) stepping (30, 80) end around (750, 2000). A count of 0 places nothing.
    for (int i = 0; i < n; ++i) {
        // Separate statements: the draws must come x, y, rotation in this order.
        const float x = x0 + dx * static_cast<float>(i) + static_cast<float>(g.random(-jitterX, jitterX));
        const float y = y0 + dy * static_cast<float>(i) + static_cast<float>(g.random(-jitterY, jitterY));
        const float rotation = static_cast<float>(g.random(0, 180));
        placeTree(g, picture, x, y, rotation);
    }
}

namespace {

void borderTree(Game& g, float x, float y) {
    const float rotation = static_cast<float>(g.random(0, 180));
    placeTree(g, "Trees.png", x, y, rotation);
}

}  // namespace

// Reads worldLimits, so the world's size must be set first. Rows draw their rotations in the order
// top, bottom, left, right; swapping loops would give the trees other angles from the same random
// sequence.
void placeBorderRows(Game& g, const BorderRows& rows) {
    const WorldLimits& w = g.battle.worldLimits;
    for (int k = 0; k < rows.top; ++k) borderTree(g, 177.0f + 150.0f * k, 77.0f);
    for (int k = 0; k < rows.bottom; ++k) borderTree(g, 177.0f + 150.0f * k, w.YMax - 23.0f);
    for (int k = 0; k < rows.left; ++k) borderTree(g, 177.0f, 227.0f + 150.0f * k);
    // With XMax 5978 and an inset of 43 the column stands at x = 5935.
    for (int k = 0; k < rows.right; ++k) borderTree(g, w.XMax - rows.rightInset, rows.rightStartY + 150.0f * k);
}

void placeRock(Game& g, const std::string& picture, float x, float y, float rotation) {
    placeTree(g, picture, x, y, rotation);
}

}  // namespace tarvoss
