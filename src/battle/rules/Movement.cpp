// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Movement.h"

#include <cmath>

#include "game/Game.h"
#include "battle/input/UnitHold.h"
#include "battle/input/Camera.h"
#include "battle/rules/FogOfWar.h"
#include "game/TurnTimers.h"

namespace tarvoss {

namespace {

constexpr tv::Color kMoveLineColour{0, 0, 0};

bool inMoveMode(const Game& g, const Unit& u) {
    return u.colour == g.battle.WhoseTurn && g.battle.armed == 0;
}

bool canMove(const Unit& u) { return u.moves > 0 && u.lives > 0; }


// What the unit sees is brought up to date while it slides.
void refreshFogWhileSliding(Game& g) {
    for (double delay : {1000.0, 3000.0, 5000.0}) turnTimer(g, delay, [&g] { fogOfWar(g); });
}

// Spends the move and turns the unit toward where the finger was lifted.
void finishMove(Game& g, Unit& u, tv::Vec2 release) {
    --u.moves;
    u.rotation() = headingToward(u.x(), u.y(), release.x, release.y);
    refreshFogWhileSliding(g);
}

// The push grows with the drag as seen on the screen: world distance times the zoom.
void push(Game& g, Unit& u, tv::Vec2 release) {
    tv::Body* body = u.view->body();
    if (!body) return;
    const float scale = g.battle.ScaleX;
    const float power = static_cast<float>(u.movePower);
    body->applyForce({(release.x - u.x()) * power * scale, (release.y - u.y()) * power * scale}, {u.x(), u.y()});
}

float capped(float d) { return std::fabs(d) > kGlideCap ? std::copysign(kGlideCap, d) : d; }

void captureGlide(Game& g, const Unit& u, tv::Vec2 finger) {
    ActionState& a = g.actions;
    a.xMovement = capped(u.x() - finger.x);
    a.yMovement = capped(u.y() - finger.y);
    a.dragSeen = true;
}

tv::Vec2 glideDestination(const Game& g, const Unit& u) {
    return {u.x() - g.actions.xMovement, u.y() - g.actions.yMovement};
}

void glide(Game& g, Unit& u) {
    tv::Vec2 to = glideDestination(g, u);
    tv::TweenSpec spec;
    spec.time = kGlideMs;
    spec.delay = 1;
    spec.x = to.x;
    spec.y = to.y;
    g.pf.clock.to(u.view, spec);
}

}  // namespace

double FindAngle(double x1, double y1, double x2, double y2) {
    double degrees = std::atan2(y1 - y2, x1 - x2) * 180.0 / 3.14159265358979323846 - 90.0;
    if (degrees < 0) degrees += 360.0;
    return degrees;
}

float headingToward(double x1, double y1, double x2, double y2) {
    return tv::wrapDegrees(static_cast<float>(FindAngle(x1, y1, x2, y2)));
}

bool tankMove(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inMoveMode(g, u) || !u.view) return false;
    tv::Vec2 finger = worldPoint(g, ev.x, ev.y);
    if (ev.phase == tv::TouchPhase::Began) {
        if (!canMove(u)) return true;
        stopUnit(u);
        holdUnit(g, u, ev.id, movesText(u));
    } else if (!u.isFocus) {
        return true;
    } else if (ev.phase == tv::TouchPhase::Moved) {
        if (!canMove(u)) return true;
        drawDragLine(g, finger, {u.x(), u.y()}, kMoveLineColour);
    } else if (isRelease(ev.phase)) {
        releaseUnit(g, u, ev.id);  // also when the unit fell while held: nothing stays on screen
        if (!canMove(u)) return true;
        if (isShortDrag(u, finger)) {
            g.print("move cancelled");
            return true;
        }
        push(g, u, finger);
        finishMove(g, u, finger);
    }
    return true;
}

bool tankMove2(Game& g, Unit& u, const tv::TouchEvent& ev) {
    if (!inMoveMode(g, u) || !u.view) return false;
    tv::Vec2 finger = worldPoint(g, ev.x, ev.y);
    if (ev.phase == tv::TouchPhase::Began) {
        if (!canMove(u)) return true;
        holdUnit(g, u, ev.id, movesText(u));
    } else if (!u.isFocus) {
        return true;
    } else if (ev.phase == tv::TouchPhase::Moved) {
        if (!canMove(u)) return true;
        captureGlide(g, u, finger);
        drawDragLine(g, {u.x(), u.y()}, glideDestination(g, u), kMoveLineColour);
    } else if (isRelease(ev.phase)) {
        releaseUnit(g, u, ev.id);  // also when the unit fell while held: nothing stays on screen
        if (!canMove(u)) return true;
        if (isShortDrag(u, finger)) {
            g.print("move cancelled");
            return true;
        }
        // Released far away without a drag in between: fly toward the release point, capped.
        if (!g.actions.dragSeen) captureGlide(g, u, finger);
        glide(g, u);
        finishMove(g, u, finger);
    }
    return true;
}

}  // namespace tarvoss
