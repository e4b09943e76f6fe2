// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/UnitHold.h"

#include <cmath>

#include "game/Caption.h"
#include "game/Game.h"
#include "platform/Translation.h"
#include "game/Listeners.h"
#include "battle/model/World.h"

namespace tarvoss {

namespace {

// Shows that a unit is held and takes the signs away again. holdUnit gives the unit the touch
// focus, fades the marker in, starts its spin and puts up two texts; drawDragLine replaces the
// line as the drag goes on; releaseUnit undoes all of it. Line, texts and spin are kept in
// g.actions and the marker in g.battle.target, one of each per game, so a new hold takes over from
// the last.
constexpr float kMarkerSpinPerFrame = 4;
constexpr double kMarkerFadeMs = 200;
constexpr float kTextSize = 35;
constexpr float kTopTextY = 35;
constexpr float kBottomTextY = 445;
constexpr float kLineAlpha = 60.0f / 255.0f;
constexpr float kLineWidth = 12;

// The battle opening makes the marker; a battle built without it gets one on first use.
tv::Image& marker(Game& g) {
    auto& target = g.battle.target;
    if (!target) {
        target = g.pf.display.newImage("target.png", 0, 0, &worldLayer(g));
        // Starts invisible, so that the first hold fades it in.
        target->alpha = 0;
    }
    return *target;
}

void startSpin(Game& g, bool announce) {
    ActionState& a = g.actions;
    // Set even if the spin is already running: its frame callback reads the flag afresh each time,
    // so it follows the latest hold.
    a.announceRotation = announce;
    if (a.startRotation.attached()) return;  // still spinning from the last hold
    a.startRotation = onFrame(g, [&g] {
        if (tv::DisplayObject* marker = g.battle.target.get())
            marker->rotation = tv::wrapDegrees(marker->rotation + kMarkerSpinPerFrame);
        if (g.actions.announceRotation) g.print("rotation started");
    });
}

void stopSpin(Game& g) {
    ActionState& a = g.actions;
    // Without this, a call with no spin running could still print "rotation stopped".
    if (!a.startRotation.attached()) return;
    a.startRotation.reset();
    if (a.announceRotation) g.print("rotation stopped");
}

// Leaves the pointer empty, so it may be called again or with nothing on show.
void removeObject(std::shared_ptr<tv::Line>& obj) {
    if (obj) obj->removeSelf();
    obj.reset();
}

void removeObject(std::shared_ptr<tv::Text>& obj) {
    if (obj) obj->removeSelf();
    obj.reset();
}

std::shared_ptr<tv::Text> screenText(Game& g, const std::string& text, float y) {
    return newCaption(g, text, tv::Platform::kScreenW / 2, y, tv::Font::Calibri, kTextSize);
}

}  // namespace

std::string hitPointsText(const Unit& u) {
    return tv::tr("Hit Points: %1/%2", {std::to_string(u.lives), std::to_string(u.livesinitial)});
}

std::string shotsText(const Unit& u) { return tv::tr("Shots: %1", {std::to_string(u.shots)}); }

std::string movesText(const Unit& u) { return tv::tr("Moves: %1", {std::to_string(u.moves)}); }

bool isRelease(tv::TouchPhase phase) {
    return phase == tv::TouchPhase::Ended || phase == tv::TouchPhase::Cancelled;
}

bool inFireMode(const Game& g, const Unit& u) { return u.colour == g.battle.WhoseTurn && g.battle.armed == 1; }

bool canShoot(const Unit& u) { return u.shots > 0 && u.lives > 0; }

void holdUnit(Game& g, Unit& u, int finger, const std::string& topText, bool announceRotation) {
    ActionState& a = g.actions;
    g.pf.input.setFocus(u.view.get(), finger);
    // followDrag lets moves and releases through only while this is set.
    u.isFocus = true;
    a.dragSeen = false;

    tv::Image& m = marker(g);
    m.x = u.x();
    m.y = u.y();
    // The last release may still be fading the marker out, which would pull against the tween
    // below. Cancelling has to come before the new tween starts, or it would end that one too.
    g.pf.clock.cancelTweensOf(&m);
    startSpin(g, announceRotation);
    tv::TweenSpec open;
    open.time = kMarkerFadeMs;
    open.alpha = 0.4f;
    open.xScale = open.yScale = 0.3f;
    g.pf.clock.to(g.battle.target, open);

    // What an earlier hold left is taken off before its pointers are overwritten; after that,
    // nothing here could reach it to remove it.
    removeObject(a.myLine);
    removeObject(a.unitTxt);
    removeObject(a.unitTxt2);
    a.unitTxt = screenText(g, topText, kTopTextY);
    a.unitTxt2 = screenText(g, hitPointsText(u), kBottomTextY);
}

void drawDragLine(Game& g, tv::Vec2 from, tv::Vec2 to, tv::Color colour) {
    ActionState& a = g.actions;
    removeObject(a.myLine);
    a.myLine = g.pf.display.newLine(from, to, &worldLayer(g));
    a.myLine->color = colour;
    a.myLine->alpha = kLineAlpha;
    a.myLine->strokeWidth = kLineWidth;
}

void releaseUnit(Game& g, Unit& u, int finger) {
    ActionState& a = g.actions;
    removeObject(a.unitTxt);
    removeObject(a.unitTxt2);
    // The focus is given up only if this finger still has it on this unit, so one that has passed
    // to another object stays there.
    if (g.pf.input.focus(finger) == u.view.get()) g.pf.input.setFocus(nullptr, finger);
    u.isFocus = false;

    tv::Image& m = marker(g);
    g.pf.clock.cancelTweensOf(&m);
    tv::TweenSpec close;
    close.time = kMarkerFadeMs;
    close.alpha = 0;
    close.xScale = close.yScale = 1;
    // The spin goes on through the fade and stops at its end. A hold within those 200 ms finds it
    // still attached, and startSpin then adds no second callback.
    close.onComplete = [&g] { stopSpin(g); };
    g.pf.clock.to(g.battle.target, close);

    removeObject(a.myLine);
}

bool isShortDrag(const Unit& u, tv::Vec2 release) { return isShortDrag({u.x(), u.y()}, release); }

// Both axes must stay below the limit, so the zone is a square and not a circle: a release 0.9 of
// kCancelDistance away on each axis is still short, though it lies about 1.27 of it away in a
// straight line.
bool isShortDrag(tv::Vec2 from, tv::Vec2 release) {
    return std::fabs(release.x - from.x) < kCancelDistance && std::fabs(release.y - from.y) < kCancelDistance;
}

void stopUnit(Unit& u) {
    tv::Body* body = u.view ? u.view->body() : nullptr;
    // A unit without a view or a body has no speed to take away.
    if (!body) return;
    body->setLinearVelocity({0, 0});
    body->setAngularVelocity(0);
}

}  // namespace tarvoss
