// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/World.h"

#include <cmath>

#include "battle/model/BattleContext.h"

namespace tarvoss {

// Creates the layer on first use and returns the same one afterwards, until newWorld resets the
// pointer.
tv::Group& worldLayer(BattleContext& g) {
    auto& layer = g.battle.GameObjects;
    if (!layer) {
        layer = g.pf.display.newGroup(&g.pf.display.stage());
        layer->drawnOnWholePixels = true;  // the camera: a pan then reuses the last picture
    }
    return *layer;
}

void setWorldLimits(BattleContext& g, float xMax, float yMax) {
    BattleState& b = g.battle;
    b.worldLimits = WorldLimits{0, 0, xMax, yMax};
    // Screen size less world size, so a world 1000 pixels wider than the screen gives -1000.
    b.adjustedXMax = tv::Platform::kScreenW - xMax;
    b.adjustedYMax = tv::Platform::kScreenH - yMax;
}

namespace {

// Every other column is turned by 180 degrees so that the tiles' seams do not repeat.
void layGround(BattleContext& g, const std::string& picture) {
    BattleState& b = g.battle;
    // Rounded to the nearest whole tile: a width of 2562 gives 3 columns.
    int columns = static_cast<int>(std::lround(b.worldLimits.XMax / kGroundTile));
    int rows = static_cast<int>(std::lround(b.worldLimits.YMax / kGroundTile));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The half tile puts the first centre at 427 and the next at 1281, so the grid starts
            // at the world's origin.
            auto tile = g.pf.display.newImage(picture, kGroundTile / 2 + kGroundTile * c,
                                              kGroundTile / 2 + kGroundTile * r, b.GameObjects.get());
            // Column 2 gets 360 degrees, which looks like 0, so just the odd columns appear
            // turned.
            tile->rotation = 180.0f * c;
            b.Ground.append(tile);
        }
    }
}

}  // namespace

void newWorld(BattleContext& g, std::string_view mapName, float xMax, float yMax, const std::string& groundPicture) {
    BattleState& b = g.battle;
    setWorldLimits(g, xMax, yMax);
    b.Map = std::string(mapName);
    // Taken off its parent first, since the reset alone would drop just the battle's own pointer
    // to the old layer.
    if (b.GameObjects && b.GameObjects->parent()) b.GameObjects->removeSelf();
    b.GameObjects.reset();
    b.Ground.clear();
    // Must come after the reset, which makes it build a new layer, and before layGround, which
    // hands that layer to each tile as parent and reads the limits set above.
    worldLayer(g);
    layGround(g, groundPicture);
}

void setDeployPoint(BattleContext& g, std::string_view colour, float x, float y) {
    ColourState& c = g.battle.colour(colour);
    c.deployX = x;
    c.deployY = y;
}

void zeroMoney(BattleContext& g) {
    for (Colour c : kEveryColour) g.battle.colour(c).money = 0;
}

bool inPlay(const BattleContext& g, std::string_view colour) {
    return g.battle.colour(colour).player != "None";
}

}  // namespace tarvoss
