// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/DesktopBattle.h"

#include <algorithm>
#include <iterator>

#include "game/Game.h"
#include "game/QuitPromptState.h"
#include "battle/rules/HitNumbers.h"
#include "battle/input/Camera.h"
#include "battle/input/MapOverview.h"
#include "battle/input/UnitDetails.h"
#include "battle/turns/WatchComputer.h"

namespace tarvoss {

namespace {

// Must stay in ascending order: wheelZoom adds its steps to the index, so positive steps zoom in.
constexpr float kZoomLevels[] = {0.5f, 0.75f, 1.0f};  // the zoom button's, from far to near

// A scale halfway between two levels takes the farther one: 0.625 gives index 0.
int zoomIndex(float scale) {
    int nearest = 0;
    for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i)
        if (std::abs(kZoomLevels[i] - scale) < std::abs(kZoomLevels[nearest] - scale)) nearest = i;
    return nearest;
}

void everyFrame(Game& g) {
    if (!g.battle.GameObjects || !g.battle.InfoBar) return;
    updateComputerWatch(g);
    updateHitNumbers(g);
    updateHoverInfo(g);
}

}  // namespace

// The wheel works only while the zoom button could be tapped. Steps beyond either end stop there:
// from 0.75, three steps in give 1.0.
void wheelZoom(Game& g, float x, float y, int steps) {
    BattleState& b = g.battle;
    const auto& zoomButton = g.battleScreen.zoomButton;
    if (!b.GameObjects || !zoomButton || !zoomButton->onTap || !zoomButton->isShown()) return;
    if (mapOverviewOpen(g) || quitPromptShown(g)) return;
    const int from = zoomIndex(b.ScaleX);
    const int to = std::clamp(from + steps, 0, static_cast<int>(std::size(kZoomLevels)) - 1);
    if (to == from) return;
    // Must be read before the scale changes, while the pointer still maps to the old view.
    const tv::Vec2 under = worldPoint(g, x, y);
    const float scale = kZoomLevels[to];
    setZoomScale(g, scale);
    // Keeps that world point under the pointer: with x 400, world x 600 and scale 0.5 the layer
    // goes to 100, and 100 + 0.5 x 600 is 400 again.
    moveWorldLayer(g, x - scale * under.x, y - scale * under.y);
}

void attachDesktopView(Game& g) {
    g.pf.input.addHoverListener([&g](const tv::HoverEvent& ev) {
        onPointerHover(g, ev);
        return false;
    });
    g.pf.input.addWheelListener([&g](const tv::WheelEvent& ev) {
        wheelZoom(g, ev.x, ev.y, ev.steps);
        return true;
    });
}

void attachDesktopFrame(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    // Zero means no listener is attached, so repeated calls keep a single one.
    if (d.frame == 0) d.frame = g.pf.clock.addFrameListener([&g] { everyFrame(g); });
}

void clearDesktopView(Game& g) {
    DesktopView& d = g.battleScreen.desk;
    endComputerWatch(g);
    closeMapOverview(g);
    hideHoverInfo(g);
    for (const FloatingNumber& f : d.floating)
        if (auto view = f.view.lock()) view->removeSelf();
    // Removed before the reset below, which would lose the id needed to detach it.
    if (d.frame) g.pf.clock.removeFrameListener(d.frame);
    d = DesktopView{};
}

}  // namespace tarvoss
