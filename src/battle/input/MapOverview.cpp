// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/MapOverview.h"

#include <algorithm>

#include "battle/model/Catalogue.h"
#include "game/Caption.h"
#include "game/Game.h"
#include "game/QuitPromptState.h"
#include "game/Widgets.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/Onlooker.h"
#include "battle/input/StatusBar.h"
#include "battle/input/UnitDetails.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Builds a scaled-down copy of the battlefield in a group of its own and takes it away again, with
// desk.overview as the sign that it is open. Opening lays a full-screen background that swallows
// touches, then a map group placed by overviewOrigin and scaled by overviewScale, which fillMap
// fills in world coordinates, and last a caption and a key listener. A tap runs the same scale and
// origin backwards to find the world point for the camera, then closes the overview.
constexpr float kScreenW = tv::Platform::kScreenW, kScreenH = tv::Platform::kScreenH;
constexpr float kMargin = 10;
constexpr float kInsigniaSize = 13;
constexpr float kOverviewButtonY = 385;
constexpr tv::Color kBackground{12, 14, 10};

// The floor of 1 keeps overviewScale from dividing by zero when a world limit is 0.
tv::Vec2 worldSize(const Game& g) {
    return {std::max(g.battle.worldLimits.XMax, 1.0f), std::max(g.battle.worldLimits.YMax, 1.0f)};
}

// A copy of a world picture at its overview place, drawn as the onlooker sees it.
void copySeen(Game& g, tv::Group& map, const tv::DisplayObject& from, float alpha) {
    if (alpha <= 0) return;
    if (auto copy = copyPicture(g, map, from)) copy->alpha = alpha;
}

void addInsignia(Game& g, tv::Group& map, const Unit& u, float scale) {
    auto mark = g.pf.display.newImage(symbolPicture(u.colour, false), u.x(), u.y(), &map);
    mark->name = "overviewUnit";
    // The map group shrinks its children by scale, so dividing by it here cancels that out: at
    // scale 0.5 the mark is 26 units wide in the map and 13 on the screen.
    scaleToSide(*mark, kInsigniaSize / scale);  // the same size on any map
    mark->alpha = u.lives > 0 ? 1.0f : 0.4f;  // a wreck is a faint mark
}

// Some maps plant trees and lakes past their edge, where the battlefield never shows them;
// the overview is cut at the edge too: its background is laid over whatever sticks out.
void coverBeyondTheEdge(Game& g, tv::Group& map) {
    const tv::Vec2 w = worldSize(g);
    // Left, right, top and bottom strips that meet the world's edge exactly. In a world of 1000 by
    // 600 the left one is centred at x -1000 and 2000 wide, so it runs from -2000 to 0, and the
    // right one from 1000 to 3000. Both reach from -1200 to 1800 in y, which covers the corners
    // too.
    const tv::Vec2 centres[4] = {{-w.x, w.y / 2}, {2 * w.x, w.y / 2}, {w.x / 2, -w.y}, {w.x / 2, 2 * w.y}};
    const tv::Vec2 sizes[4] = {{2 * w.x, 5 * w.y}, {2 * w.x, 5 * w.y}, {5 * w.x, 2 * w.y}, {5 * w.x, 2 * w.y}};
    for (int i = 0; i < 4; ++i)
        g.pf.display.newRect(centres[i].x, centres[i].y, sizes[i].x, sizes[i].y, &map)->fill = kBackground;
}

void fillMap(Game& g, tv::Group& map, float scale) {
    BattleState& b = g.battle;
    for (const auto& tile : b.Ground)
        if (tile) copySeen(g, map, *tile, 1);
    for (const TerrainPiece& w : b.waterObjects)
        if (w.view) copySeen(g, map, *w.view, w.view->shownAlpha());
    for (const TerrainPiece& t : b.treeObjects)
        if (t.view) copySeen(g, map, *t.view, t.view->shownAlpha());
    for (const OreDeposit& d : b.oreObjects)
        if (d.view) copySeen(g, map, *d.view, d.view->shownAlpha());
    // The order counts, as later children are drawn on top: the cover must follow the scenery it
    // hides and come before the insignia, or a unit's mark near the edge would be cut.
    coverBeyondTheEdge(g, map);
    for (const UnitPtr& u : b.tankObjects)
        if (u && u->view && !isWall(*u) && onlookerSees(g, *u)) {
            addInsignia(g, map, *u, scale);
            g.battleScreen.desk.overviewUnits.push_back(u->id);
        }
}

bool onOverviewKey(Game& g, const tv::KeyEvent& ev) {
    if (!screenTakesKey(ev)) return false;
    if (ev.phase == "down" && (ev.keyName == "m" || ev.keyName == "back")) closeMapOverview(g);
    return true;  // nothing of the battle under it takes a key
}

void centreCameraOn(Game& g, tv::Vec2 screen) {
    const float s = overviewScale(g);
    const tv::Vec2 origin = overviewOrigin(g);
    // Undoes the map group's placing and scaling. With scale 0.5 and origin (100, 10), a click at
    // (300, 110) is world (400, 200); at zoom 2 the world layer's x then becomes kScreenW / 2 -
    // 800, which puts that point in mid-screen.
    const tv::Vec2 world{(screen.x - origin.x) / s, (screen.y - origin.y) / s};
    const float zoom = g.battle.ScaleX;
    moveWorldLayer(g, kScreenW / 2 - zoom * world.x, kScreenH / 2 - zoom * world.y);
}

bool overviewAllowed(const Game& g) {
    return humanHandlersAttached(g) && onlooker(g) != Colour::None && g.app.screen == "battle" && !quitPromptShown(g);
}

}  // namespace

// The smaller of the two ratios, so that the world fits inside the margins both ways without being
// stretched.
float overviewScale(const Game& g) {
    tv::Vec2 world = worldSize(g);
    return std::min((kScreenW - 2 * kMargin) / world.x, (kScreenH - 2 * kMargin) / world.y);
}

// Half of what the scaled world leaves free on each axis, so the map is centred; on the axis that
// set the scale this is just kMargin.
tv::Vec2 overviewOrigin(const Game& g) {
    tv::Vec2 world = worldSize(g);
    const float s = overviewScale(g);
    return {(kScreenW - s * world.x) / 2, (kScreenH - s * world.y) / 2};
}

bool mapOverviewOpen(const Game& g) { return g.battleScreen.desk.overview != nullptr; }

void openMapOverview(Game& g) {
    // A second opening would overwrite the stored group and listener id, and closeMapOverview
    // could then no longer remove the first ones.
    if (mapOverviewOpen(g) || !overviewAllowed(g)) return;
    DesktopView& d = g.battleScreen.desk;
    hideHoverInfo(g);
    d.overview = g.pf.display.newGroup();
    d.overview->name = "mapOverview";
    auto back = g.pf.display.newRect(kScreenW / 2, kScreenH / 2, kScreenW, kScreenH, d.overview.get());
    back->name = "overviewBackground";
    back->fill = kBackground;
    back->onTouch = [](const tv::TouchEvent&) { return true; };  // the battle under it takes nothing
    back->onTap = [&g](const tv::TapEvent& ev) {
        centreCameraOn(g, {ev.x, ev.y});
        closeMapOverview(g);
        return true;
    };
    auto map = g.pf.display.newGroup(d.overview.get());
    map->name = "overviewMap";
    const float s = overviewScale(g);
    const tv::Vec2 origin = overviewOrigin(g);
    map->x = origin.x;
    map->y = origin.y;
    map->xScale = map->yScale = s;
    fillMap(g, *map, s);
    // On a backing, as the battlefield's captions are: the line lies over the map's foot, snow included.
    newCaption(g, tv::tr("Click to look there - M or Escape closes"), kScreenW / 2, kScreenH - 12, tv::Font::Calibri,
               16, d.overview.get());
    d.overviewKeys = g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) { return onOverviewKey(g, ev); });
}

// Can be called with nothing open: each part is tested before it is removed and reset afterwards.
void closeMapOverview(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    if (d.overview) d.overview->removeSelf();
    if (d.overviewKeys) g.pf.input.removeListener(d.overviewKeys);
    d.overview = nullptr;
    d.overviewKeys = 0;
    d.overviewUnits.clear();
}

void addOverviewButton(Game& g) {
    if (!g.battle.InfoBar) return;
    auto& button = g.battleScreen.overviewButton;
    // The empty action is only a placeholder: the call below sets the real tap handler, or none
    // while the human handlers are detached.
    button = addCaptionButton(g, *g.battle.InfoBar, "overviewButton", tv::tr("MAP"), {kStatusBarX, kOverviewButtonY},
                              {56, 30}, [] {});
    overviewButtonTakesTaps(g, humanHandlersAttached(g));
}

void overviewButtonTakesTaps(Game& g, bool takes) {
    auto& button = g.battleScreen.overviewButton;
    if (!button) return;
    if (!takes) {
        button->onTap = nullptr;
        return;
    }
    button->onTap = [&g](const tv::TapEvent&) {
        openMapOverview(g);
        return true;
    };
}

}  // namespace tarvoss
