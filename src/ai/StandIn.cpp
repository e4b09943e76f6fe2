// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/StandIn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "ai/ComputerTargets.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/Projectile.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

constexpr float kViewMargin = 110;     // a unit is touched only this far inside the screen's edges
constexpr int kPanKeysAtMost = 30;     // presses of an arrow key to bring one unit on screen
constexpr int kDragMoves = 4;          // moves of the finger between touching and lifting
constexpr float kMoveDragPoints = 200; // how far the finger pushes a unit, in screen points
constexpr int kRestFrames = 30;        // the battle settles this long after each shot or move
constexpr float kStuckDistance = 15;   // world points: a unit pushed that moved less is stuck

Unit* unitById(Game& g, int id) {
    auto& units = g.battle.tankObjects;
    if (id < 1 || id > units.size() || !units[id] || !units[id]->view || units[id]->lives <= 0) return nullptr;
    return units[id].get();
}

std::optional<tv::Vec2> onScreen(Game& g, int id) {
    if (!unitById(g, id)) return std::nullopt;
    return unitScreenPoint(g.battle, id);
}

bool insideMargin(tv::Vec2 p) {
    return p.x >= kViewMargin && p.x <= tv::Platform::kScreenW - kViewMargin && p.y >= kViewMargin &&
           p.y <= tv::Platform::kScreenH - kViewMargin;
}

bool ownReadyUnit(const Game& g, const Unit& u) {
    return u.view && u.lives > 0 && commandable(g, u) && u.colour == g.battle.WhoseTurn;
}

// The nearest live unit of an enemy side, seen or not: where the army heads for. By straight
// distance and counting flyers, unlike the computer's own nearestObjects (Manhattan, no
// flyers): its pushes, and with them the battles of the load runs, rest on this one.
const Unit* nearestEnemy(const Game& g, const Unit& from) {
    const Unit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const AllianceKey ownSide = allianceKey(g);
    for (const UnitPtr& t : g.battle.tankObjects) {
        if (!t || !t->view || t->lives <= 0 || isWall(*t) || t->colour == from.colour || t->team == ownSide) continue;
        const float d = std::hypot(t->x() - from.x(), t->y() - from.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = t.get();
        }
    }
    return best;
}

}  // namespace

bool StandIn::plays(const Game& g) const {
    const BattleState& b = g.battle;
    if (g.battleScreen.battleOver || !humanHandlersAttached(g)) return false;
    if (g.app.online.inBattle && g.app.online.battle != "playing") return false;
    if (std::find(colours_.begin(), colours_.end(), colourName(b.WhoseTurn)) == colours_.end()) return false;
    return b.colour(b.WhoseTurn).player == "Human";
}

void StandIn::newTurnIfAny(const Game& g) {
    const TurnKey key{g.battle.turnsPlayed, g.battle.WhoseTurn};
    if (key == turnKey_) return;
    // Fewer turns played than last seen: another battle, whose unit ids mean other units.
    if (turnKey_ && key.first < turnKey_->first) lastPush_.clear();
    turnKey_ = key;
    shotTried_.clear();
    moveTried_.clear();
    shots_ = moves_ = 0;
    ended_ = false;
    restFrames_ = kRestFrames;
}

bool StandIn::betweenFrames(Game& g) {
    if (!plays(g)) {
        steps_.clear();
        return false;
    }
    newTurnIfAny(g);
    if (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(g);
    }
    if (restFrames_ > 0) {
        --restFrames_;
        return false;
    }
    if (shotInFlight(g) || armedButtonLocked(g)) return false;
    plan(g);
    return false;
}

void StandIn::plan(Game& g) {
    if (shots_ < kShotsPerTurn && planShot(g)) return;
    if (moves_ < kMovesPerTurn && planMove(g)) return;
    if (ended_) return;
    ended_ = true;
    setArmed(0);
    pressKey("enter");
}

// The first gun or rocket unit of ours that the computer would fire at a target it may hit, at
// that target. A kamikaze's blast is left to the computer's own turns.
bool StandIn::planShot(Game& g) {
    for (const UnitPtr& s : g.battle.tankObjects) {
        if (!s || !ownReadyUnit(g, *s) || s->shots <= 0 || fireKindOf(*s) == FireKind::Detonate || repairs(*s) ||
            shotTried_.count(s->id))
            continue;
        for (const UnitPtr& t : g.battle.tankObjects) {
            if (!t || !canAttack(g, *s, *t)) continue;
            shotTried_.insert(s->id);
            ++shots_;
            const int targetId = t->id;
            bringIntoView(s->id);
            setArmed(1);
            dragFrom(s->id, [targetId](Game& game, tv::Vec2 /*from*/) -> std::optional<tv::Vec2> {
                const Unit* target = unitById(game, targetId);
                if (!target) return std::nullopt;
                return screenPoint(game, target->x(), target->y());
            });
            return true;
        }
    }
    return false;
}

// A unit of ours with a move left, pushed toward the nearest enemy.
bool StandIn::planMove(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !ownReadyUnit(g, *u) || u->moves <= 0 || u->movePower <= 0 || isTower(*u) ||
            moveTried_.count(u->id))
            continue;
        const Unit* enemy = nearestEnemy(g, *u);
        if (!enemy) return false;
        moveTried_.insert(u->id);
        ++moves_;
        const int enemyId = enemy->id;
        // A unit that has not got anywhere since its last push is stuck on something: it goes
        // round it, to one side in even rounds and the other in odd ones.
        const tv::Vec2 at{u->x(), u->y()};
        auto last = lastPush_.find(u->id);
        const bool stuck = last != lastPush_.end() && std::hypot(at.x - last->second.x, at.y - last->second.y) < kStuckDistance;
        lastPush_[u->id] = at;
        const float turn = !stuck ? 0.0f : g.battle.turnsPlayed % 2 == 0 ? 1.0f : -1.0f;
        bringIntoView(u->id);
        setArmed(0);
        dragFrom(u->id, [enemyId, turn](Game& game, tv::Vec2 from) -> std::optional<tv::Vec2> {
            const Unit* target = unitById(game, enemyId);
            if (!target) return std::nullopt;
            const tv::Vec2 to = screenPoint(game, target->x(), target->y());
            const float length = std::hypot(to.x - from.x, to.y - from.y);
            if (length < 1) return std::nullopt;
            tv::Vec2 way{(to.x - from.x) / length, (to.y - from.y) / length};
            if (turn != 0) way = {-way.y * turn, way.x * turn};
            return tv::Vec2{from.x + way.x * kMoveDragPoints, from.y + way.y * kMoveDragPoints};
        });
        return true;
    }
    return false;
}

void StandIn::pressKey(const std::string& name) {
    steps_.push_back([name](Game& g) {
        g.pf.input.key(name, "down");
        return true;
    });
    steps_.push_back([name](Game& g) {
        g.pf.input.key(name, "up");
        return true;
    });
}

// Arrow keys pan the camera until the unit is well inside the screen (or as near as the
// map's edge lets it come).
void StandIn::bringIntoView(int unitId) {
    auto presses = std::make_shared<int>(0);
    steps_.push_back([this, unitId, presses](Game& g) { return panToward(g, unitId, presses); });
}

bool StandIn::panToward(Game& g, int unitId, const std::shared_ptr<int>& presses) {
    auto at = onScreen(g, unitId);
    if (!at || insideMargin(*at) || ++*presses > kPanKeysAtMost) return false;
    const char* key = at->x < kViewMargin                              ? "left"
                      : at->x > tv::Platform::kScreenW - kViewMargin ? "right"
                      : at->y < kViewMargin                           ? "up"
                                                                      : "down";
    const std::string name = key;
    steps_.push_front([this, unitId, presses](Game& game) { return panToward(game, unitId, presses); });
    steps_.push_front([name](Game& game) {
        game.pf.input.key(name, "up");
        return true;
    });
    g.pf.input.key(name, "down");
    return true;
}

void StandIn::setArmed(int armed) {
    steps_.push_back([armed](Game& g) {
        if (g.battle.armed == armed) return false;
        g.pf.input.key("space", "down");
        return true;
    });
    steps_.push_back([](Game& g) {
        g.pf.input.key("space", "up");
        return true;
    });
}

// A touch on the unit, the finger moved to where `to` says, and lifted there; nothing when the
// unit has gone or is off the screen after all.
void StandIn::dragFrom(int unitId, Aim to) {
    steps_.push_back([this, unitId, to](Game& g) {
        auto from = onScreen(g, unitId);
        if (!from || from->x < 0 || from->y < 0 || from->x > tv::Platform::kScreenW || from->y > tv::Platform::kScreenH)
            return false;
        auto end = to(g, *from);
        if (!end) return false;
        g.pf.input.touch(tv::TouchPhase::Began, from->x, from->y);
        std::deque<Step> path;
        for (int i = 1; i <= kDragMoves; ++i) {
            const float f = static_cast<float>(i) / kDragMoves;
            const float x = from->x + (end->x - from->x) * f, y = from->y + (end->y - from->y) * f;
            path.push_back([x, y](Game& game) {
                game.pf.input.touch(tv::TouchPhase::Moved, x, y);
                return true;
            });
        }
        const tv::Vec2 lift = *end;
        path.push_back([this, lift](Game& game) {
            game.pf.input.touch(tv::TouchPhase::Ended, lift.x, lift.y);
            restFrames_ = kRestFrames;
            return true;
        });
        steps_.insert(steps_.begin(), path.begin(), path.end());
        return true;
    });
}

}  // namespace tarvoss
