// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged units smoke, destroyed ones burn, damaged walls crack and fallen walls turn to rubble;
// the marks follow their units every frame, and strays are nudged back onto the battlefield.
#include "battle/rules/DamageMarks.h"

#include <algorithm>
#include <optional>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/rules/Effects.h"
#include "battle/rules/HitRule.h"
#include "battle/model/World.h"

namespace tarvoss {

namespace {

constexpr float kFlamesAbove = 20;
constexpr float kSmokeRight = 10;
constexpr double kFallDelayMs = 300;  // the burst's sound and the rubble come a little after
constexpr float kLeftLimit = 85;      // the status bar covers the left edge
constexpr float kNudge = 35;
constexpr double kNudgeMs = 1000;

bool isDestroyed(const Unit& u) { return u.lives <= 0; }
bool isDamaged(const Unit& u) { return u.lives > 0 && u.lives < u.livesinitial; }

// Walls and the spent records of deployed towers never burn.
bool canBurn(const Unit& u) {
    return !isWall(u) && !isSpentTower(u);
}

void addSmokeEntry(Game& g, const Unit& u, const std::string& type, std::shared_ptr<tv::Sprite> view) {
    BattleState& b = g.battle;
    b.smoke.append(SmokeEntry{u.id, type, std::move(view)});
    ++b.smokeN;
}

void startBurning(Game& g, Unit& u) {
    u.damageObj = DamageMark::Flames;
    u.alpha() = 1;
    const int frames = g.random(5, 6);
    const int timeMs = g.random(1000, 1200);
    auto flames = g.pf.display.newSprite({"flames.png", 64, 64, 16}, {{"burn", 2, frames, double(timeMs), 0}},
                                         &worldLayer(g));
    flames->x = u.x();
    flames->y = u.y() - kFlamesAbove;
    flames->rotation = static_cast<float>(g.random(0, 360));
    flames->setSequence("burn");
    flames->play();
    addSmokeEntry(g, u, "Flames", flames);
    afterInBattle(g, kFallDelayMs, [&g] { playSound(g, g.sounds.sndExplosion, 2); });
}

void startSmoking(Game& g, Unit& u) {
    u.damageObj = DamageMark::Smoke;
    auto smoke = g.pf.display.newSprite({"spriteSmoke.png", 128, 128, 37}, {{"smoke", 1, 37, 1000, 0}},
                                        &worldLayer(g));
    smoke->x = u.x() + kSmokeRight;
    smoke->y = u.y();
    smoke->rotation = static_cast<float>(g.random(0, 360));
    smoke->setSequence("smoke");
    smoke->play();
    addSmokeEntry(g, u, "Smoke", smoke);
}

void crackWall(Game& g, Unit& wall) {
    BattleState& b = g.battle;
    auto crack = g.pf.display.newImage("wallCrack.png", wall.x(), wall.y(), &worldLayer(g));
    crack->rotation = static_cast<float>(g.random(0, 90));
    b.crack.append(CrackEntry{wall.id, crack});
    ++b.crackN;
    wall.damageObj = DamageMark::Crack;
}

bool hasFallen(Game& g, const UnitPtr& wall) {
    auto& fallen = g.actions.fallenWalls;
    std::erase_if(fallen, [](const std::weak_ptr<Unit>& w) { return w.expired(); });
    return std::any_of(fallen.begin(), fallen.end(), [&](const std::weak_ptr<Unit>& w) { return w.lock() == wall; });
}

void bringWallDown(Game& g, const UnitPtr& wall) {
    g.actions.fallenWalls.push_back(wall);
    std::weak_ptr<Unit> weak = wall;
    afterInBattle(g, kFallDelayMs, [&g, weak] {
        UnitPtr w = weak.lock();
        if (!w || !w->view) return;
        auto rubble = g.pf.display.newImage("rubble.png", w->x(), w->y(), &worldLayer(g));
        rubble->rotation = w->rotation();
        layOnGround(g, *rubble);
        w->x() = -99999;
    });
}

// The first rule that applies to the unit, in this order.
void markDamage(Game& g, const UnitPtr& unit) {
    Unit& u = *unit;
    if (isDestroyed(u) && u.damageObj != DamageMark::Flames && canBurn(u)) {
        startBurning(g, u);
    } else if (isDamaged(u) && u.damageObj != DamageMark::Smoke && !isWall(u)) {
        startSmoking(g, u);
    } else if (isDamaged(u) && u.damageObj != DamageMark::Crack && isWall(u)) {
        crackWall(g, u);
    } else if (isDestroyed(u) && isWall(u) && !hasFallen(g, unit)) {
        bringWallDown(g, unit);
    }
}

void stillRotorOf(Unit& u) {
    if (!flies(u) || !isDestroyed(u)) return;
    if (auto* sprite = dynamic_cast<tv::Sprite*>(u.view.get())) sprite->pause();
}

void followUnit(const SmokeEntry& entry, const Unit& u) {
    tv::Sprite& fx = *entry.view;
    if (entry.type == "Flames") {
        if (!isDestroyed(u)) {
            fx.alpha = 0;  // repaired back to life
            return;
        }
        fx.x = u.x();
        fx.y = u.y() - kFlamesAbove;
        fx.alpha = 1;
    } else {
        if (u.lives >= u.livesinitial || isDestroyed(u)) {
            fx.alpha = 0;
            return;
        }
        fx.x = u.x() + kSmokeRight;
        fx.y = u.y();
        fx.alpha = 1;
    }
}

void nudge(Game& g, const UnitPtr& u, std::optional<float> x, std::optional<float> y) {
    tv::TweenSpec spec;
    spec.time = kNudgeMs;
    spec.delay = 1;
    spec.x = x;
    spec.y = y;
    g.pf.clock.to(u->view, spec);
}

// A live unit beyond the battlefield is pushed back, one axis at a time, every frame it stays out.
void keepInside(Game& g, const UnitPtr& unit) {
    const Unit& u = *unit;
    const WorldLimits& w = g.battle.worldLimits;
    if (u.x() < kLeftLimit) {
        nudge(g, unit, u.x() + kNudge, std::nullopt);
    } else if (u.y() < 0) {
        nudge(g, unit, std::nullopt, u.y() + kNudge);
    } else if (u.x() > w.XMax) {
        nudge(g, unit, u.x() - kNudge, std::nullopt);
    } else if (u.y() > w.YMax) {
        nudge(g, unit, std::nullopt, u.y() - kNudge);
    }
}

// What the per-frame pass brings to the front of the world layer, in the order it does so:
// every smoke and flames entry, the cracks of walls, and the live air gunners above them.
template <class Visit>
void forEachRaised(Game& g, Visit visit) {
    BattleState& b = g.battle;
    for (const SmokeEntry& entry : b.smoke) {
        const UnitPtr* u = b.tankObjects.find(entry.id);
        if (entry.view && u && *u && (*u)->view) visit(*entry.view);
    }
    for (const CrackEntry& entry : b.crack) {
        const UnitPtr* u = b.tankObjects.find(entry.id);
        if (entry.view && u && *u && (*u)->view && isWall(**u)) visit(*entry.view);
    }
    for (const UnitPtr& u : b.tankObjects)
        if (u && u->view && !isDestroyed(*u) && flies(*u)) visit(*u->view);
}

// Bringing each of them to the front in turn leaves them on top of the layer in that order.
// On nearly every frame they are there already, and then nothing needs to move: with a
// hundred marks, moving each through the layer every frame would cost more than the physics.
void raiseMarks(Game& g) {
    const tv::Group* layer = g.battle.GameObjects.get();
    bool inPlace = layer != nullptr;
    std::size_t count = 0;
    forEachRaised(g, [&](const tv::DisplayObject& view) {
        ++count;
        inPlace = inPlace && view.parent() == layer;
    });
    if (inPlace && count <= layer->numChildren()) {
        std::size_t at = layer->numChildren() - count;
        forEachRaised(g, [&](const tv::DisplayObject& view) { inPlace = inPlace && layer->children()[at++].get() == &view; });
        if (inPlace) return;
    }
    forEachRaised(g, [](tv::DisplayObject& view) { view.toFront(); });
}

void followUnits(Game& g) {
    BattleState& b = g.battle;
    for (const SmokeEntry& entry : b.smoke) {
        if (!entry.view) continue;
        const UnitPtr* u = b.tankObjects.find(entry.id);
        if (!u || !*u || !(*u)->view) continue;
        followUnit(entry, **u);
    }
    for (const CrackEntry& entry : b.crack) {
        const UnitPtr* u = b.tankObjects.find(entry.id);
        if (!entry.view || !u || !*u || !(*u)->view || !isWall(**u)) continue;
        entry.view->x = (*u)->x();
        entry.view->y = (*u)->y();
        entry.view->alpha = 1;
    }
}

}  // namespace

void tankSmoke(Game& g) {
    // The list may grow while the pass runs (nothing here adds units, but stay safe).
    for (int id = 1; id <= g.battle.tankObjects.size(); ++id) {
        UnitPtr u = g.battle.tankObjects[id];
        if (u && u->view) markDamage(g, u);
    }
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view) stillRotorOf(*u);
    for (int id = 1; id <= g.battle.tankObjects.size(); ++id) {
        UnitPtr u = g.battle.tankObjects[id];
        if (u && u->view) levelUpCheck(g, *u);
    }
}

void updateTankSmoke(Game& g) {
    // The marks only show: where nothing is drawn they need not follow their units or stay on top.
    const bool shown = !g.pf.display.unseen;
    if (shown) followUnits(g);
    // Each unit is held by reference (a nudge adds a tween, never a unit): copying every
    // unit's shared pointer on every frame was most of this pass's cost.
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view && !isDestroyed(*u)) keepInside(g, u);
    if (shown) raiseMarks(g);
}

}  // namespace tarvoss
