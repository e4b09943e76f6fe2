// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/LineOfFire.h"

#include <algorithm>
#include <cmath>

namespace tarvoss {

// Traces a shell as a point on a straight line against circles. firstTouch solves the quadratic
// for where the line enters one circle, firstObstacle keeps the smallest such position, and
// obstaclesNear thins the list beforehand so that repeated traces stay cheap. From (0,0) to
// (100,0), a circle of radius 10 at (50,0) is entered at 0.4.
float firstTouch(tv::Vec2 a, tv::Vec2 b, tv::Vec2 centre, float radius) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float fx = a.x - centre.x, fy = a.y - centre.y;
    const float aa = dx * dx + dy * dy;
    const float cc = fx * fx + fy * fy - radius * radius;
    const float bb = 2 * (fx * dx + fy * dy);
    // Already touching at the start: struck only when the way leads into it.
    if (cc <= 0) return bb < 0 ? 0 : -1;
    if (aa <= 0) return -1;
    const float disc = bb * bb - 4 * aa * cc;
    if (disc < 0) return -1;
    const float t = (-bb - std::sqrt(disc)) / (2 * aa);
    return t >= 0 && t <= 1 ? t : -1;
}

const Obstacle* firstObstacle(const std::vector<Obstacle>& obstacles, tv::Vec2 a, tv::Vec2 b) {
    const Obstacle* first = nullptr;
    // Above any position firstTouch returns, so the first touch found is accepted.
    float best = 2;
    for (const Obstacle& o : obstacles) {
        const float t = firstTouch(a, b, o.at, o.radius);
        if (t >= 0 && t < best) {
            best = t;
            first = &o;
        }
    }
    return first;
}

std::vector<Obstacle> obstaclesNear(const std::vector<Obstacle>& all, tv::Vec2 a, tv::Vec2 b, float spread) {
    std::vector<Obstacle> near;
    // A box test, so it may keep obstacles the line misses; firstObstacle sorts those out.
    const float x0 = std::min(a.x, b.x) - spread, x1 = std::max(a.x, b.x) + spread;
    const float y0 = std::min(a.y, b.y) - spread, y1 = std::max(a.y, b.y) + spread;
    for (const Obstacle& o : all)
        if (o.at.x + o.radius >= x0 && o.at.x - o.radius <= x1 && o.at.y + o.radius >= y0 && o.at.y - o.radius <= y1)
            near.push_back(o);
    return near;
}

}  // namespace tarvoss
