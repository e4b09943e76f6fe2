// SPDX-License-Identifier: GPL-3.0-or-later
// Mission 2: the valley one tile wider. Red has a base, a truck and 1000 credits to build an
// army; Blue's 24 units wait in groups.
#include <memory>

#include "game/Caption.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "battle/input/KeptCaptions.h"
#include "maps/HintOverlay.h"
#include "maps/MapBuilders.h"
#include "maps/MapKit.h"
#include "maps/ScenarioLayouts.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

void ore(Game& g) {
    DefineOre(g, 3500, 1300, 3000);  // two by Red's base
    DefineOre(g, 3700, 1200, 3000);
    DefineOre(g, 3000, 3300, 3000);
    DefineOre(g, 3200, 3200, 3000);
    DefineOre(g, 1900, 2250, 4000);
}

// An arrow pointing down at Red's truck and its text, on the world layer so that they move
// with the camera. The text stays on the screen even when its place does not.
void truckHint(Game& g) {
    tv::Group* world = g.battle.GameObjects.get();
    auto arrow = g.pf.display.newImage("Arrow.png", 3650, 1750, world);
    arrow->xScale = arrow->yScale = 0.8f;
    arrow->rotation = 270;
    auto text = newCaption(g, tv::tr("  Place harvester\n    on blue ore"), 0, 0, tv::Font::Calibri, 35, world);
    text->align = tv::Text::Align::Left;
    text->x = 3520 + text->width() / 2;  // its top-left corner at (3520, 1620)
    text->y = 1620 + text->height() / 2;
    keepOnScreen(g, text);
    fadeOutAndRemove(g, arrow, kHintFadeMs);
    fadeOutAndRemove(g, text, kHintFadeMs);
}

void red(Game& g) {
    g.battle.colour("Red").money = 1000;
    placeUnit(g, "Tank20", "Red", 3650, 1850, 90);
    placeUnit(g, "Tank01", "Red", 3600, 2000, 180);
    placeUnit(g, "Tank01", "Red", 3700, 2000, 180);
    placeUnit(g, "Base", "Red", 4000, 2000);
}

void blueUnit(Game& g, const char* type, float x, float y, float rotation, const char* order) {
    placeUnit(g, type, "Blue", x, y, rotation).AI = order;
}

void blue(Game& g) {
    blueUnit(g, "Tank01", 4000, 200, 180, "Random4");  // raiders north of Red's base
    blueUnit(g, "Tank01", 3900, 200, 180, "Random6");
    for (float y : {200.0f, 300.0f})  // north-west: two rows of three
        for (float x : {1300.0f, 1425.0f, 1550.0f}) blueUnit(g, "Tank01", x, y, 180, "Stationary6");
    for (float y : {2800.0f, 2900.0f, 3000.0f}) blueUnit(g, "Tank02", 1600, y, 90, "Stationary6");
    blueUnit(g, "Tank04", 2500, 200, 90, "Stationary9");
    for (float x : {1200.0f, 1300.0f})  // the central block: two columns of four
        for (float y : {1600.0f, 1717.0f, 1833.0f, 1950.0f}) blueUnit(g, "Tank01", x, y, 90, "Stationary24");
    constexpr float kCorners[][2] = {{300, 3100}, {300, 3200}, {300, 300}, {300, 400}};
    for (const auto& c : kCorners) blueUnit(g, "Tank03", c[0], c[1], 90, "Stationary15");
}

}  // namespace

void Campaign02(Game& g) {
    g.battle.colour("Blue").player = "Computer";
    g.battle.buyMenuOptions = 4;
    zeroMoney(g);
    setDeployPoint(g, "Red", 3750, 1850);
    for (const char* c : {"Blue", "Yellow", "Green"}) setDeployPoint(g, c, 0, 0);
    newWorld(g, "Campaign02", 4270, 3416, "Ground01.png");
    showHints(g, {"Purchase more units"});

    valleyLayout(g);
    placeRock(g, "Rocks1.png", 3800, 2700, 100);
    placeRock(g, "Rocks3.png", 3900, 2800, 100);
    ore(g);
    truckHint(g);
    red(g);
    blue(g);
}

}  // namespace tarvoss
