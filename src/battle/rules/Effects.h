// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Smoke, flames, wall cracks and rubble, explosions, craters, tracers and the level-up burst.
#include <functional>
#include <memory>
#include <string>

#include "battle/rules/DamageMarks.h"  // the damage marks, drawn with the other effects
#include "platform/Display.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

void removeTracing(Game& g);    // keeps the number of tracer lines within its limit

// The animated effects, each played once on the world layer.
enum class Explosion { Small, Wide, Big, RepairCross, LevelUp };
constexpr double kExplosionMs = 500;  // how long a shot's explosion shows before its crater is laid
// Shows the effect centred on (x, y). With removeAfterMs > 0 it is taken off that long after
// and then `then` runs (where a crater follows an explosion); otherwise the caller removes it.
// A battle left in between is left alone.
std::shared_ptr<tv::Sprite> playExplosion(Game& g, Explosion kind, float x, float y, double removeAfterMs = -1,
                                          std::function<void()> then = {});

// Craters lie on the ground, above the tiles and below everything else, for the rest of the battle.
enum class CraterSize { Small, Medium, Big };
std::shared_ptr<tv::Image> layCrater(Game& g, float x, float y, CraterSize size = CraterSize::Small);
// Sends an object to the ground: to the back of the world layer, the ground tiles behind it.
void layOnGround(Game& g, tv::DisplayObject& obj);

// A tracer line from a shot's start to its end, stored in bulletTracing; removeTracing follows.
enum class TracerColour { White, Green };  // green for repair shots
constexpr float kTracerWidth = 5;
constexpr float kRepairTracerWidth = 7;  // where a repair shell struck
std::shared_ptr<tv::Line> addTracer(Game& g, tv::Vec2 from, tv::Vec2 to, TracerColour colour,
                                    float width = kTracerWidth);

// Runs fn after delayMs unless the battle it was started in has been left by then.
void afterInBattle(Game& g, double delayMs, std::function<void()> fn);

constexpr int kTracersKept = 30;  // the 30th tracer of a battle takes the 1st away: 29 remain

}  // namespace tarvoss
