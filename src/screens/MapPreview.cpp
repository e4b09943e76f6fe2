// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MapPreview.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/model/Catalogue.h"
#include "screens/Screens.h"
#include "game/Game.h"
#include "game/Widgets.h"
#include "battle/model/BattleState.h"
#include "battle/input/StatusBar.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"

namespace tarvoss {

namespace {

constexpr float kStartMarkSize = 16;  // screen points, whatever the map's size
constexpr float kOreMarkSize = 10;

bool insideWorld(const BattleState& b, const tv::DisplayObject& obj) {
    return obj.x >= 0 && obj.y >= 0 && obj.x <= b.worldLimits.XMax && obj.y <= b.worldLimits.YMax;
}

// Ore as a gold dot: the deposit's sprite sheet would be far too fine to read at this size.
void addOreMark(Game& g, tv::Group& into, tv::Vec2 at, float scale) {
    const float r = kOreMarkSize / scale;
    auto dot = g.pf.display.newRoundedRect(at.x, at.y, r, r, r / 2, &into);
    dot->fill = tv::Color{240, 200, 40};
    dot->stroke = tv::Color{0, 0, 0};
    dot->strokeWidth = 1 / scale;
}

void addStartMark(Game& g, tv::Group& into, Colour colour, tv::Vec2 at, float scale) {
    auto mark = g.pf.display.newImage(symbolPicture(colour, false), at.x, at.y, &into);
    mark->name = "previewStart" + colourText(colour);
    scaleToSide(*mark, kStartMarkSize / scale);
}

// Where a colour starts: its base, else its first unit, else its deployment point.
std::optional<tv::Vec2> startPlace(const BattleState& b, Colour colour) {
    const Unit* first = nullptr;
    for (const UnitPtr& u : b.tankObjects) {
        if (!u || !u->view || u->colour != colour) continue;
        if (isBase(*u)) return tv::Vec2{u->x(), u->y()};
        if (!first) first = u.get();
    }
    if (first) return tv::Vec2{first->x(), first->y()};
    const ColourState& c = b.colour(colour);
    if (c.deployX != 0 || c.deployY != 0) return tv::Vec2{c.deployX, c.deployY};
    return std::nullopt;
}

}  // namespace

std::shared_ptr<tv::Group> addMapPreview(Game& g, tv::Group& parent, int map, tv::Vec2 at, tv::Vec2 size) {
    tv::PlatformOptions options;
    options.assetsDir = g.pf.assets.dir();
    options.dataDir = g.pf.documents.dir();  // read by nobody: the builders save nothing
    tv::Platform scratchPlatform(options);
    Game scratch(scratchPlatform);
    scratch.hooks = g.hooks;  // the builders reach nothing above them, but a scratch game is whole too
    scratch.screens = std::make_shared<Screens>();
    scratch.randomMapOptions = g.randomMapOptions;
    resetBattle(scratch);
    for (Colour colour : kEveryColour) {  // a builder may lay only the forces of those who play
        scratch.battle.colour(colour).player = g.battle.colour(colour).player;
        scratch.battle.colour(colour).team = g.battle.colour(colour).team;
    }
    if (!buildSkirmishMap(scratch, map)) return nullptr;
    const BattleState& b = scratch.battle;
    const float worldW = std::max(b.worldLimits.XMax, 1.0f), worldH = std::max(b.worldLimits.YMax, 1.0f);
    const float scale = std::min(size.x / worldW, size.y / worldH);

    auto preview = g.pf.display.newGroup(&parent);
    preview->name = "mapPreview";
    auto frame = g.pf.display.newRect(at.x, at.y, worldW * scale + 4, worldH * scale + 4, preview.get());
    frame->fill = tv::Color{0, 0, 0};
    auto world = g.pf.display.newGroup(preview.get());
    world->x = at.x - worldW * scale / 2;
    world->y = at.y - worldH * scale / 2;
    world->xScale = world->yScale = scale;
    for (const auto& tile : b.Ground)
        if (tile) copyPicture(g, *world, *tile);
    for (const TerrainPiece& w : b.waterObjects)
        if (w.view && insideWorld(b, *w.view)) copyPicture(g, *world, *w.view);
    for (const TerrainPiece& t : b.treeObjects)
        if (t.view && insideWorld(b, *t.view)) copyPicture(g, *world, *t.view);
    for (const OreDeposit& d : b.oreObjects)
        if (d.view) addOreMark(g, *world, {d.view->x, d.view->y}, scale);
    for (Colour colour : kEveryColour)
        if (auto start = startPlace(b, colour)) addStartMark(g, *world, colour, *start, scale);
    return preview;
}

}  // namespace tarvoss
