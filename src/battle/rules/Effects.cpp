// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of effects: explosions and the other played-once sheets, craters, tracers.
#include "battle/rules/Effects.h"

#include "game/Game.h"
#include "battle/model/World.h"

namespace tarvoss {

namespace {

struct OnceSheet {
    const char* file;
    float frameWidth, frameHeight;
    int frames;
    // How long the frames run, not how long the sprite stays: LevelUp plays for 800 ms, while
    // levelUpCheck keeps it for 1600.
    double playMs;
};

OnceSheet sheetOf(Explosion kind) {
    switch (kind) {
        case Explosion::Small: return {"spriteExplosion.png", 64, 64, 25, 200};
        case Explosion::Wide: return {"spriteExplosion2.png", 200, 100, 12, 400};
        case Explosion::Big: return {"spriteExplosion3.png", 250, 248.4f, 20, 600};
        case Explosion::RepairCross: return {"spriteRedCross.png", 63, 60, 5, 500};
        case Explosion::LevelUp: return {"spriteLevelUp.png", 120, 120, 30, 800};
    }
    return {"spriteExplosion.png", 64, 64, 25, 200};
}

// Whole hundredths, since layCrater draws an integer between them and divides by 100: a draw of
// 155 for Big gives a scale of 1.55.
struct CraterScale {
    int lowHundredths, highHundredths;
};

CraterScale scaleOf(CraterSize size) {
    switch (size) {
        case CraterSize::Small: return {20, 50};
        case CraterSize::Medium: return {60, 100};
        case CraterSize::Big: return {140, 170};
    }
    return {20, 50};
}

constexpr float kTracerAlpha = 50.0f / 255.0f;
constexpr float kCraterAlpha = 0.6f;

}  // namespace

// Effect timers are not turn timers: a turn that ends 100 ms after a hit must still clear
// its explosion, lay its crater and bring its wall down. Leaving the battle disarms them.
void afterInBattle(Game& g, double delayMs, std::function<void()> fn) {
    // Held weakly so that a waiting timer does not keep an old battle's layer alive. The
    // comparison when it fires also stops fn if that layer still exists but another has become the
    // current one. With no layer at the start, fn never runs.
    std::weak_ptr<tv::Group> battleLayer = g.battle.GameObjects;
    g.pf.clock.performWithDelay(delayMs, [&g, battleLayer, fn = std::move(fn)] {
        auto layer = battleLayer.lock();
        if (layer && layer == g.battle.GameObjects && fn) fn();
    });
}

std::shared_ptr<tv::Sprite> playExplosion(Game& g, Explosion kind, float x, float y, double removeAfterMs,
                                          std::function<void()> then) {
    const OnceSheet s = sheetOf(kind);
    auto sprite = g.pf.display.newSprite({s.file, s.frameWidth, s.frameHeight, s.frames},
                                         {{"once", 1, s.frames, s.playMs, 1}}, &worldLayer(g));
    sprite->x = x;
    sprite->y = y;
    sprite->setSequence("once");
    sprite->play();
    if (removeAfterMs > 0) {
        std::weak_ptr<tv::Sprite> shown = sprite;
        // The sprite may already be gone by then; `then` runs all the same, so the crater is still
        // laid. With no removal delay, `then` is dropped unused.
        afterInBattle(g, removeAfterMs, [shown, then = std::move(then)] {
            if (auto fx = shown.lock()) fx->removeSelf();
            if (then) then();
        });
    }
    return sprite;
}

void layOnGround(Game& g, tv::DisplayObject& obj) {
    // The object goes back first and the tiles after it, which leaves it just above them; the
    // other way round the tiles would cover it. A new crater therefore also lies beneath the
    // earlier ones.
    obj.toBack();
    for (const auto& tile : g.battle.Ground)
        if (tile) tile->toBack();
}

std::shared_ptr<tv::Image> layCrater(Game& g, float x, float y, CraterSize size) {
    auto crater = g.pf.display.newImage("Crater.png", x, y, &worldLayer(g));
    // Turn and scale each take a draw from g.random, the source rollDamage also uses, so adding or
    // reordering draws here shifts later rolls.
    crater->rotation = static_cast<float>(g.random(0, 90));
    const CraterScale range = scaleOf(size);
    crater->xScale = crater->yScale = static_cast<float>(g.random(range.lowHundredths, range.highHundredths)) / 100.0f;
    crater->alpha = kCraterAlpha;
    layOnGround(g, *crater);
    return crater;
}

std::shared_ptr<tv::Line> addTracer(Game& g, tv::Vec2 from, tv::Vec2 to, TracerColour colour, float width) {
    BattleState& b = g.battle;
    auto line = g.pf.display.newLine(from, to, &worldLayer(g));
    line->color = colour == TracerColour::Green ? tv::Color{0, 255, 0} : tv::Color{255, 255, 255};
    line->alpha = kTracerAlpha;
    line->strokeWidth = width;
    b.bulletTracing.append(line);
    // Must advance once per append, because removeTracing works out the oldest line's position
    // from it.
    ++b.traceN;
    removeTracing(g);
    return line;
}

// traceN is the position of the next tracer, so the 30th of a battle takes the 1st away.
void removeTracing(Game& g) {
    BattleState& b = g.battle;
    if (b.traceN <= kTracersKept) return;
    // After the 30th tracer traceN is 31, and 31 - 30 picks position 1. Only the line is taken
    // off; its entry stays, so later positions do not shift. One goes per call, hence the call
    // after each append.
    if (auto* oldest = b.bulletTracing.find(b.traceN - kTracersKept))
        if (*oldest) (*oldest)->removeSelf();
}

}  // namespace tarvoss
