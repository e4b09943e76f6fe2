// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Movement.h"

#include <cmath>

#include "game/Game.h"
#include "battle/rules/FogOfWar.h"
#include "game/TurnTimers.h"

namespace tarvoss {

namespace {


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

}  // namespace

void aimGlide(Game& g, const Unit& u, tv::Vec2 finger) {
    ActionState& a = g.actions;
    a.xMovement = capped(u.x() - finger.x);
    a.yMovement = capped(u.y() - finger.y);
    a.dragSeen = true;
}

tv::Vec2 glideDestination(const Game& g, const Unit& u) {
    return {u.x() - g.actions.xMovement, u.y() - g.actions.yMovement};
}

namespace {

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

void pushToward(Game& g, Unit& u, tv::Vec2 release) {
    push(g, u, release);
    finishMove(g, u, release);
}

void glideToward(Game& g, Unit& u, tv::Vec2 release) {
    // Released far away without a drag in between: fly toward the release point, capped.
    if (!g.actions.dragSeen) aimGlide(g, u, release);
    glide(g, u);
    finishMove(g, u, release);
}

}  // namespace tarvoss
