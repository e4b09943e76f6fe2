// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/Ballistics.h"

#include <algorithm>
#include <cmath>

#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/rules/Projectile.h"
#include "platform/Physics.h"

namespace tarvoss {

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kMaxStepMetres = 2;    // the engine's cap on one step's travel
// Floor for the divisors below, so a body with no damping still gets a finite slide.
constexpr float kMinDamping = 0.05f;

}  // namespace

// A newton held for one step adds kStep / mass of speed, and damping turns speed v into a total
// slide of v / damping.
float SlideModel::pixelsPerNewton() const {
    return tv::PhysicsWorld::kPixelsPerMetre * kStep / (mass * std::max(damping, kMinDamping));
}

// The first step's speed is capped at 2 m per step; from there it only falls.
float SlideModel::maxSlide() const {
    // Sums steps that each shrink by 1 / (1 + kStep * c). With damping 2 the first speed is 120
    // m/s and the total 120 * (1 + 2/60) / 2 = 62 m, then converted to pixels.
    const float c = std::max(damping, kMinDamping);
    const float v0 = kMaxStepMetres / kStep;
    return v0 * (1 + kStep * c) / c * tv::PhysicsWorld::kPixelsPerMetre;
}

float SlideModel::slide(float newtons) const { return std::min(newtons * pixelsPerNewton(), maxSlide()); }

// Inverse of slide(). Near the cap, stronger pushes stop adding distance, so anything above 99.5%
// of it returns -1 for out of reach.
float SlideModel::pushFor(float pixels) const {
    if (pixels > maxSlide() * 0.995f) return -1;
    return pixels / pixelsPerNewton();
}

tv::Vec2 shellSize(Game& g) {
    VeteranMemory& m = veteranMemory(g);
    // Measured once and kept in the memory; the minimum of 1 keeps the stored width from looking
    // unset and the mass from being zero.
    if (m.shellSize.x <= 0) {
        auto probe = g.pf.display.newImage("Bullet.png", 0, 0);
        m.shellSize = {std::max(1.0f, probe->width()), std::max(1.0f, probe->height())};
    }
    return m.shellSize;
}

SlideModel shellModel(Game& g, const Unit& shooter) {
    const ShellKind kind = shellKindOf(g, shooter);
    const tv::Vec2 size = shellSize(g);
    SlideModel m;
    m.mass = kind.density * (size.x / tv::PhysicsWorld::kPixelsPerMetre) * (size.y / tv::PhysicsWorld::kPixelsPerMetre);
    m.damping = kind.damping;
    return m;
}

// Without a body the model keeps its defaults; the mass floor protects the division in
// pixelsPerNewton().
SlideModel unitModel(const Unit& u) {
    SlideModel m;
    if (const tv::Body* body = u.view ? u.view->body() : nullptr) {
        m.mass = std::max(0.01f, body->mass());
        m.damping = body->linearDamping();
    }
    return m;
}

tv::Vec2 shellLanding(const SlideModel& shell, tv::Vec2 start, tv::Vec2 release) {
    const float dx = release.x - start.x, dy = release.y - start.y;
    const float drag = std::hypot(dx, dy);
    if (drag <= 0) return start;
    // Only the length changes, not the direction: a drag of (30, 40) is 50 long, so a slide of 200
    // lands at (120, 160) from the start.
    const float slid = shell.slide(kPushPerPixel * drag);
    return {start.x + dx / drag * slid, start.y + dy / drag * slid};
}

bool releaseFor(const SlideModel& shell, tv::Vec2 start, tv::Vec2 landing, tv::Vec2& release) {
    const float dx = landing.x - start.x, dy = landing.y - start.y;
    const float dist = std::hypot(dx, dy);
    const float push = shell.pushFor(dist);
    // On failure release is left untouched; a landing on the start itself also fails, having no
    // direction.
    if (push < 0 || dist <= 0) return false;
    const float drag = push / kPushPerPixel;
    release = {start.x + dx / dist * drag, start.y + dy / dist * drag};
    return true;
}

}  // namespace tarvoss
