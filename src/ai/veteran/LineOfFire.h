// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a shell meets first on its way: the Veteran traces the straight slide of its shell
// from the shooter to where it would come to rest and finds the first unit, tree or rock it
// would touch. Water does not count: a shell fired by hand flies over it.
#include <vector>

#include "platform/Geometry.h"

namespace tarvoss {

struct Unit;

struct Obstacle {
    tv::Vec2 at;
    float radius = 0;      // how close the shell's centre may pass without touching
    Unit* unit = nullptr;  // nullptr for a tree or rock
    bool friendly = false;
};

// The position along a->b (0 at a, 1 at b) where a point moving along it first comes within
// `radius` of `centre`, or a negative value when it never does.
float firstTouch(tv::Vec2 a, tv::Vec2 b, tv::Vec2 centre, float radius);

// The obstacle touched first along a->b, or nullptr when the way is clear.
const Obstacle* firstObstacle(const std::vector<Obstacle>& obstacles, tv::Vec2 a, tv::Vec2 b);

// The obstacles that may lie within `spread` of the segment a->b.
std::vector<Obstacle> obstaclesNear(const std::vector<Obstacle>& all, tv::Vec2 a, tv::Vec2 b, float spread);

}  // namespace tarvoss
