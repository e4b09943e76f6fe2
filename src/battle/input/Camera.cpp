// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/Camera.h"

#include "game/Game.h"
#include "game/Listeners.h"
#include "battle/input/KeptCaptions.h"

namespace tarvoss {

namespace {

// Turns drags, zoom steps and jumps to a unit into a clamped position of the world layer. These
// paths end in moveWorldLayer, which limits both axes, copies the result into cameraX and cameraY
// and places the kept captions again. worldPoint and screenPoint read those copies, not the layer.
// A new scale has to be set before the layer is moved, as the limits depend on it.
constexpr float kScreenW = tv::Platform::kScreenW;
constexpr float kScreenH = tv::Platform::kScreenH;
constexpr float kCentreX = kScreenW / 2;
constexpr float kCentreY = kScreenH / 2;

void storeCamera(Game& g) {
    if (!g.battle.GameObjects) return;
    g.battle.cameraX = g.battle.GameObjects->x;
    g.battle.cameraY = g.battle.GameObjects->y;
}

// The same drag steps for the world layer and the buy list: began remembers the offset,
// moved proposes the finger minus that offset, ended and cancelled stop.
template <class Propose>
void dragSteps(Game& g, tv::DisplayObject& layer, const tv::TouchEvent& ev, Propose propose) {
    BattleScreen& s = g.battleScreen;
    switch (ev.phase) {
        case tv::TouchPhase::Began:
            g.battle.cameraDragging = true;
            // With the layer at -100 and the finger at 300 the offset is 400; a move to 320 then
            // proposes -80, so the layer follows the finger without a jump.
            s.dragOffset = {ev.x - layer.x, ev.y - layer.y};
            g.pf.input.setFocus(&layer, ev.id);  // the rest of the drag stays with the layer
            break;
        case tv::TouchPhase::Moved:
            // A move with no drag under way is ignored, as after releaseWorldDragAll has cleared
            // the flag in mid-drag.
            if (g.battle.cameraDragging) propose(ev.x - s.dragOffset.x, ev.y - s.dragOffset.y);
            break;
        case tv::TouchPhase::Ended:
        case tv::TouchPhase::Cancelled:
            g.battle.cameraDragging = false;
            g.pf.input.setFocus(nullptr, ev.id);
            break;
    }
}

}  // namespace

tv::Vec2 worldPoint(const Game& g, float tx, float ty) {
    const BattleState& b = g.battle;
    // A scale of 0 or less counts as 1, so the division is always defined.
    float s = b.ScaleX > 0 ? b.ScaleX : 1;
    return {(tx - b.cameraX) / s, (ty - b.cameraY) / s};
}

tv::Vec2 screenPoint(const Game& g, float wx, float wy) {
    const BattleState& b = g.battle;
    return {b.cameraX + b.ScaleX * wx, b.cameraY + b.ScaleX * wy};
}

float clampLayerAxis(float proposed, float scale, float worldMax, float screenSize) {
    // At scale 0.5, a world of 2000 on a screen of 854 gives -146: a proposed -200 becomes -146,
    // 30 becomes 0, and -100 is kept.
    float lowest = screenSize - scale * worldMax;
    if (proposed <= 0 && proposed >= lowest) return proposed;
    if (proposed > 0) return 0;
    return lowest;
}

void moveWorldLayer(Game& g, float proposedX, float proposedY) {
    BattleState& b = g.battle;
    if (!b.GameObjects) return;
    b.GameObjects->x = clampLayerAxis(proposedX, b.ScaleX, b.worldLimits.XMax, kScreenW);
    b.GameObjects->y = clampLayerAxis(proposedY, b.ScaleY, b.worldLimits.YMax, kScreenH);
    storeCamera(g);
    placeKeptCaptions(g);
}

void setZoomScale(Game& g, float scale) {
    BattleState& b = g.battle;
    b.ScaleX = b.ScaleY = scale;
    if (b.GameObjects) b.GameObjects->xScale = b.GameObjects->yScale = scale;
    placeKeptCaptions(g);
}

void zoom(Game& g) {
    BattleState& b = g.battle;
    if (!b.GameObjects) return;
    // The factors differ per axis; each full cycle multiplies to 1 on both.
    double x = b.GameObjects->x, y = b.GameObjects->y;
    float to;
    // The exact comparisons work because 1, 0.75 and 0.5 have exact float values. An x of -300
    // goes to -180, then -90, then back to -300, unless the clamp steps in.
    if (b.ScaleX == 1.0f) {
        to = 0.75f;
        x *= 0.6;
        y *= 0.7;
    } else if (b.ScaleX == 0.5f) {
        to = 1.0f;
        x /= 0.3;
        y /= 0.4;
    } else {
        to = 0.5f;
        x = x / 0.6 * 0.3;
        y = y / 0.7 * 0.4;
    }
    // The scale comes first: moveWorldLayer must clamp with the new one.
    setZoomScale(g, to);
    moveWorldLayer(g, static_cast<float>(x), static_cast<float>(y));
}

void placeCamera(Game& g, float setx, float sety) {
    float s = g.battle.ScaleX;
    moveWorldLayer(g, -s * setx, -s * sety);
}

void newTankCamera(Game& g) {
    BattleState& b = g.battle;
    for (int id = b.tankObjects.size(); id >= 1; --id) {
        const Unit* u = b.tankObjects[id].get();
        if (u && u->view && u->colour == b.WhoseTurn && u->lives > 0 && u->moves > 0) {
            b.MaxQ = id;
            break;
        }
    }
    // MaxQ may date from an earlier call or from nextTank, so its record is looked up and checked
    // again.
    UnitPtr* chosen = b.tankObjects.find(b.MaxQ);
    if (!chosen || !*chosen || !(*chosen)->view) return;
    float s = b.ScaleX;
    // Already scaled to screen units here, while placeCamera takes world units and scales them
    // itself. At scale 0.5 a unit at x 1000 gives 500 - 427 = 73; the layer goes to -73 and the
    // unit is drawn at 427.
    b.setx = s * (*chosen)->x() - kCentreX;
    b.sety = s * (*chosen)->y() - kCentreY;
    moveWorldLayer(g, -b.setx, -b.sety);
}

bool moveCamera(Game& g, const tv::TouchEvent& ev) {
    if (!g.battle.GameObjects) return false;
    dragSteps(g, *g.battle.GameObjects, ev, [&g](float x, float y) { moveWorldLayer(g, x, y); });
    storeCamera(g);
    return true;
}

bool moveBuyCamera(Game& g, tv::DisplayObject& list, float listYMax, const tv::TouchEvent& ev) {
    dragSteps(g, list, ev, [&](float x, float y) {
        // World width and screen width are equal here, so 0 is the one position allowed and the
        // list scrolls only vertically.
        list.x = clampLayerAxis(x, 1, kScreenW, kScreenW);
        list.y = clampLayerAxis(y, 1, listYMax, kScreenH);
    });
    return true;
}

void holdWorldDrag(Game& g, DragOwner who) {
    BattleScreen& s = g.battleScreen;
    auto bit = static_cast<std::uint8_t>(who);
    if (s.worldDragOwners == 0 && g.battle.GameObjects)
        attachTouch(g, *g.battle.GameObjects, [&g](const tv::TouchEvent& ev) { return moveCamera(g, ev); });
    // Without a layer nothing is recorded, so a later hold still finds no owners and attaches the
    // handler.
    if (g.battle.GameObjects) s.worldDragOwners |= bit;
}

void releaseWorldDrag(Game& g, DragOwner who) {
    BattleScreen& s = g.battleScreen;
    // An owner that holds nothing is ignored, so a repeated release can't take the drag from
    // another holder.
    if (!(s.worldDragOwners & static_cast<std::uint8_t>(who))) return;
    s.worldDragOwners &= static_cast<std::uint8_t>(~static_cast<std::uint8_t>(who));
    if (s.worldDragOwners == 0 && g.battle.GameObjects) detachTouch(g, *g.battle.GameObjects);
}

void releaseWorldDragAll(Game& g) {
    g.battleScreen.worldDragOwners = 0;
    if (g.battle.GameObjects) detachTouch(g, *g.battle.GameObjects);
    g.battle.cameraDragging = false;
}

}  // namespace tarvoss
