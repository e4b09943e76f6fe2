// SPDX-License-Identifier: GPL-3.0-or-later
// The movement step of a computer's turn: one unit, one move. The unit is taken from the two
// ends of the list in turn; its goal comes from its type, its standing order and what lies
// around it; towers near the enemy set up on the spot; then the firing step follows after a
// pause that lets the unit travel. With no move left the turn ends here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ai/ComputerMove.h"
#include "ai/ComputerShoot.h"
#include "ai/NearestObjects.h"
#include "game/Game.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Movement.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/FogOfWar.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"

namespace tarvoss {

namespace {

constexpr float kGoalLimit = 600;      // a distant goal pushes no harder than one 600 away
constexpr int kGoalJitter = 100;
constexpr int kFallbackSpread = 500;
constexpr float kStuckDistance = 40;   // a unit with no order that moved less wanders a while
constexpr double kStuckCheckMs = 1000;
constexpr int kGlideSpread = 200;
constexpr double kQuickWaitMs = 100;   // a quiet gunner with no move left
constexpr double kShortWaitMs = 600;   // a quiet gunner
constexpr double kLongWaitMs = 1800;   // everyone else: time to travel before the next shots
constexpr float kQuietDistance = 1000;

// The working values of one movement step.
struct MoveGoal {
    float gx = Nearest::kNone, gy = Nearest::kNone;  // offset from the goal to the unit
    int targ_id = 0;
    bool targIsOre = false;  // targ_id names an ore deposit, not a unit
    int DontRun = 1;         // 1 toward the goal, -1 away from it
    int TruckReturnHQ = 0;
};

bool isTruck(const Unit& u) { return harvests(u); }
bool isUndeployedTower(const Unit& u) { return u.type.form() == UnitForm::Mobile; }

void goTo(MoveGoal& m, const Nearest& n) {
    m.gx = n.dx;
    m.gy = n.dy;
    m.targ_id = n.index;
    m.targIsOre = false;
}

void addDraws(Game& g, MoveGoal& m, int spreadX, int spreadY) {
    m.gx += static_cast<float>(g.random(-spreadX, spreadX));
    m.gy += static_cast<float>(g.random(-spreadY, spreadY));
}

using Order = StandingOrder::Kind;

bool hasOrder(const Unit& u, Order kind) { return !isTruck(u) && u.AI.kind() == kind; }

// --- the goal table: the first row whose condition holds chooses ---

using Condition = bool (*)(const Unit&, const Surroundings&);
using Chooser = void (*)(Game&, Unit&, const Surroundings&, MoveGoal&);

struct GoalRow {
    const char* debugLine;
    Condition applies;
    Chooser choose;
};

// 1. Ore trucks harvest, and run home when the enemy comes near and no friend is about.
void truckGoal(Game& g, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.seenEnemy.within(600) && s.friendUnit.farFrom(900)) {
        goTo(m, s.ownBase);
        m.TruckReturnHQ = 1;
        return;
    }
    m.gx = s.ore.dx;
    m.gy = s.ore.dy;
    m.targ_id = s.ore.index;
    m.targIsOre = true;
    if (s.ore.beyond(300)) {
        if (g.random(0, 100) > 75) addDraws(g, m, 600, 100);
        else if (g.random(0, 100) > 75) addDraws(g, m, 100, 600);
        else addDraws(g, m, 100, 100);
    } else if (s.ore.beyond(50)) {
        addDraws(g, m, 100, 100);
    } else {
        m.gx = m.gy = 0;  // on its deposit: it stays and harvests at the end of the round
    }
}

// 2. Repair tanks keep to their friends under threat, else seek the damaged.
void repairGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.seenEnemy.within(800)) goTo(m, s.friendUnit);
    else if (s.damaged.found()) goTo(m, s.damaged);
    else goTo(m, s.friendUnit);
}

// 3. Ore guards.
void protectOreGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.ore.beyond(400)) {
        m.gx = s.ore.dx;
        m.gy = s.ore.dy;
        m.targ_id = s.enemy.index;
    } else if (s.seenEnemy.within(700)) {
        goTo(m, s.seenEnemy);
    } else {
        goTo(m, s.enemy);
    }
}

// 4. Base guards.
void protectBaseGoal(Game& g, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.seenEnemy.within(700)) {
        goTo(m, s.seenEnemy);
    } else if (s.ownBase.beyond(800)) {
        goTo(m, s.ownBase);
    } else {
        m.gx = static_cast<float>(g.random(-400, 400));
        m.gy = static_cast<float>(g.random(-400, 400));
        m.targ_id = s.seenEnemy.index;  // none seen: the fallback replaces this goal
    }
}

// 5. Truck hunters.
void targetOreGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) { goTo(m, s.enemyTruck); }

// 6. Anti-air tanks after a seen air gunner, unless alone and threatened.
void antiAirSeenGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.seenEnemy.within(900) && s.friendUnit.farFrom(900) && s.seenHeli.farFrom(900)) goTo(m, s.friendUnit);
    else goTo(m, s.seenHeli);
}

// 7. Anti-air tanks and mobile anti-air towers after any air gunner.
void antiAirGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) {
    if (s.seenEnemy.within(900) && s.friendUnit.farFrom(900) && s.heli.farFrom(900)) goTo(m, s.friendUnit);
    else if (!s.heli.found()) goTo(m, s.friendUnit);
    else goTo(m, s.heli);
}

// 8. Wanderers.
void randomGoal(Game& g, Unit& u, const Surroundings& s, MoveGoal& m) {
    u.AI = u.AI.countedDown();
    for (float* axis : {&m.gx, &m.gy}) {
        *axis = static_cast<float>(g.random(-kFallbackSpread, kFallbackSpread));
        if (std::fabs(*axis) < 100) *axis *= 3;
    }
    m.targ_id = s.enemy.index;
    m.targIsOre = false;
    if (s.seenEnemy.within(700)) goTo(m, s.seenEnemy);
}

// 9. Units holding their place until the count runs out or an enemy shows up.
void stationaryGoal(Game&, Unit& u, const Surroundings& s, MoveGoal& m) {
    const int count = u.AI.count();
    u.AI = u.AI.countedDown();
    if (count > 1) {
        m.gx = m.gy = 0;
        m.targ_id = s.enemy.index;
    }
    if (s.seenEnemy.within(1000)) {
        goTo(m, s.seenEnemy);
        u.AI = StandingOrder{};
    }
}

// 10. Escorts.
void escortGoal(Game&, Unit& u, const Surroundings& s, MoveGoal& m) {
    const int count = u.AI.count();
    u.AI = u.AI.countedDown();
    if (count > 1) goTo(m, s.friendUnit);
    if (s.seenEnemy.within(800)) goTo(m, s.seenEnemy);
}

// 11. Damaged units with a repair tank in reach.
void toRepairGoal(Game&, Unit&, const Surroundings& s, MoveGoal& m) { goTo(m, s.repairTank); }

// 12 and 13. Everybody else heads for the enemy, often by a detour to one side.
void towardEnemy(Game& g, const Nearest& enemy, MoveGoal& m) {
    goTo(m, enemy);
    if (g.random(0, 100) > 60) m.gx += static_cast<float>(g.random(-600, 600));
    else if (g.random(0, 100) > 60) m.gy += static_cast<float>(g.random(-600, 600));
}
void seenEnemyGoal(Game& g, Unit&, const Surroundings& s, MoveGoal& m) { towardEnemy(g, s.seenEnemy, m); }
void anyEnemyGoal(Game& g, Unit&, const Surroundings& s, MoveGoal& m) { towardEnemy(g, s.enemy, m); }

bool regular(const Unit& u) { return !isAntiAirGun(u) && !isTruck(u); }

const GoalRow kGoalTable[] = {
    {" MOVE: if harvester, go to closest ore", [](const Unit& u, const Surroundings&) { return isTruck(u); },
     truckGoal},
    {"MOVE: if repair tank, go to closest damaged unit",
     [](const Unit& u, const Surroundings&) { return repairs(u); }, repairGoal},
    {"MOVE: move ProtectOre tanks",
     [](const Unit& u, const Surroundings& s) { return !isTruck(u) && u.AI.kind() == Order::ProtectOre && s.ore.found(); },
     protectOreGoal},
    {"MOVE: move ProtectBase tanks",
     [](const Unit& u, const Surroundings& s) { return !isTruck(u) && u.AI.kind() == Order::ProtectBase && s.ownBase.found(); },
     protectBaseGoal},
    {"MOVE: move TargetOre tanks",
     [](const Unit& u, const Surroundings& s) { return !isTruck(u) && u.AI.kind() == Order::TargetOre && s.enemyTruck.found(); },
     targetOreGoal},
    {"MOVE: move anti-tanks toward enemy helicopter",
     [](const Unit& u, const Surroundings& s) { return isAntiAirGun(u) && s.seenHeli.found(); }, antiAirSeenGoal},
    {"MOVE: move anti-tanks toward enemy helicopter (no fog)",
     [](const Unit& u, const Surroundings&) { return isAntiAirGun(u) || (isAntiAir(u) && isUndeployedTower(u)); },
     antiAirGoal},
    {"MOVE: move RandomXX tanks", [](const Unit& u, const Surroundings&) { return hasOrder(u, Order::Random); },
     randomGoal},
    {"MOVE: move StationaryXX tanks", [](const Unit& u, const Surroundings&) { return hasOrder(u, Order::Stationary); },
     stationaryGoal},
    {"MOVE: move EscortXX tanks", [](const Unit& u, const Surroundings&) { return hasOrder(u, Order::Escort); },
     escortGoal},
    {"MOVE: move regular damaged tanks toward repair tank",
     [](const Unit& u, const Surroundings& s) {
         return !flies(u) && u.lives < u.livesinitial && s.repairTank.within(1200);
     },
     toRepairGoal},
    {"MOVE: move regular tanks toward enemy",
     [](const Unit& u, const Surroundings& s) { return regular(u) && s.seenEnemy.found(); }, seenEnemyGoal},
    {"MOVE: move regular tanks toward enemy (no fog)", [](const Unit& u, const Surroundings&) { return regular(u); },
     anyEnemyGoal},
};

void chooseGoal(Game& g, Unit& u, const Surroundings& s, MoveGoal& m) {
    for (const GoalRow& row : kGoalTable) {
        if (!row.applies(u, s)) continue;
        g.print(row.debugLine);
        row.choose(g, u, s, m);
        return;
    }
}

// A unit with no goal at all wanders, facing the enemy, or else a friend.
void applyFallbacks(Game& g, const Surroundings& s, MoveGoal& m) {
    if (m.targ_id == 0) {
        m.gx = static_cast<float>(g.random(-kFallbackSpread, kFallbackSpread));
        m.gy = static_cast<float>(g.random(-kFallbackSpread, kFallbackSpread));
        m.targ_id = s.enemy.index;
        m.targIsOre = false;
    }
    if (m.targ_id == 0) m.targ_id = s.friendUnit.index;
}

// Out of shots, or an air gunner close by and the goal far off: move away from the goal.
void decideRetreat(const Unit& u, const Surroundings& s, MoveGoal& m) {
    const bool goalFar = std::fabs(m.gx) > 900 || std::fabs(m.gy) > 900;
    if (u.shots == 0 && !isUndeployedTower(u) && !isTruck(u)) {
        m.DontRun = -1;
    } else if (s.seenHeli.within(500) && !flies(u) && !isAntiAirGun(u) && !isTruck(u) && goalFar) {
        m.DontRun = -1;
    }
}

void clampAndJitter(Game& g, MoveGoal& m) {
    m.gx = std::clamp(m.gx, -kGoalLimit, kGoalLimit);
    m.gy = std::clamp(m.gy, -kGoalLimit, kGoalLimit);
    if (m.gx > 0 || m.gy > 0) addDraws(g, m, kGoalJitter, kGoalJitter);
}

// A mobile tower that has come near what it fights sets up where it stands.
void deployIfNear(Game& g, Unit& u, const Surroundings& s) {
    if (u.lives <= 0 || u.colour != g.battle.WhoseTurn) return;
    if (!isUndeployedTower(u)) return;
    const bool near = isAntiAir(u) ? s.heli.within(1000) : s.enemy.within(1000);
    if (!near) return;
    Unit& tower = deployTower(g, u);
    makeStatic(tower);
    tankSmoke(g);
}

// The air gunner flies over everything; the rest get one push, as a human's drag gives.
void moveUnit(Game& g, Unit& u, const MoveGoal& m) {
    if (flies(u)) {
        tv::TweenSpec glide;
        glide.x = u.x() - m.gx + static_cast<float>(g.random(-kGlideSpread, kGlideSpread));
        glide.y = u.y() - m.gy + static_cast<float>(g.random(-kGlideSpread, kGlideSpread));
        glide.delay = 1;
        glide.time = kGlideMs;
        g.pf.clock.to(u.view, glide);
        return;
    }
    tv::Body* body = u.view->body();
    if (!body) return;
    const float push = static_cast<float>(u.movePower) * static_cast<float>(m.DontRun);
    body->applyForce({-m.gx * push, -m.gy * push}, {u.x(), u.y()});
}

std::string numberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", v);
    return text;
}

void printMove(Game& g, const Unit& u) {
    g.print("*** Tank = " + u.type.str() + ", Moves = " + std::to_string(u.moves) +
            ", WhoseTurn = " + colourText(g.battle.WhoseTurn) + ", x = " + numberText(u.x()) + ", y = " + numberText(u.y()) + ", id = " + std::to_string(u.id));
}

// A unit with no order that hardly got away from its place wanders for its next three moves.
void checkStuckLater(Game& g, const UnitPtr& unit, float fromX, float fromY) {
    turnTimer(g, kStuckCheckMs, [&g, unit, fromX, fromY] {
        if (!unit->view) return;
        const bool stayed =
            std::fabs(unit->x() - fromX) < kStuckDistance && std::fabs(unit->y() - fromY) < kStuckDistance;
        if (stayed && unit->AI == "None") {
            unit->AI = "Random3";
            g.print("Random assigned");
        }
    });
}

const Unit* unitAt(const Game& g, int id) {
    const UnitPtr* p = g.battle.tankObjects.find(id);
    return p && *p && (*p)->view ? p->get() : nullptr;
}

// Toward the goal's deposit or record, or away from the record when running. With nothing to
// face the unit keeps its heading.
void turnToGoal(Game& g, Unit& u, const MoveGoal& m) {
    g.print("targ_id = " + std::to_string(m.targ_id));
    if (isTruck(u) && m.TruckReturnHQ == 0 && m.targIsOre) {
        const OreDeposit* d = g.battle.oreObjects.find(m.targ_id);
        if (d && d->view) u.rotation() = headingToward(u.x(), u.y(), d->view->x, d->view->y);
        return;
    }
    const Unit* t = unitAt(g, m.targ_id);
    if (!t) return;
    if (m.DontRun == 1) u.rotation() = headingToward(u.x(), u.y(), t->x(), t->y());
    else u.rotation() = headingToward(t->x(), t->y(), u.x(), u.y());
}

bool isGunner(const Unit& u) {
    return !flies(u) && !isAntiAirGun(u) && !isAntiAirTower(u) && !repairs(u);
}

// The firing step follows after a pause that lets the unit travel. A quiet gunner that has
// moved for the last time keeps the scan direction for the next step.
void scheduleNextShots(Game& g, const Unit& u, const Surroundings& s) {
    BattleState& b = g.battle;
    const bool quiet = u.reset == 0 || s.enemy.beyond(kQuietDistance);
    double waitMs = kLongWaitMs;
    if (quiet && isGunner(u) && u.moves == 0) {
        waitMs = kQuickWaitMs;
        b.moveLogic = b.moveLogic == 0 ? 1 : 0;
    } else if (quiet && isGunner(u)) {
        waitMs = kShortWaitMs;
    }
    turnTimer(g, waitMs, [&g] { computerShoot(g); });
}

bool battleDecided(const Game& g) {
    return g.battleScreen.battleOver || !g.battleScreen.computer.running || !winnerEmblem(g).empty();
}

bool canMove(const Unit& u, Colour colour) {
    return u.view && u.colour == colour && u.moves > 0 && u.lives > 0;
}

int unitsWithMoves(const Game& g) {
    int n = 0;
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && canMove(*u, g.battle.WhoseTurn)) ++n;
    return n;
}

// The next unit to move, taken alternately from the front and from the back of the list.
UnitPtr nextUnitToMove(Game& g) {
    BattleState& b = g.battle;
    const bool forward = b.moveLogic == 0;
    b.moveLogic = forward ? 1 : 0;
    const int n = b.tankObjects.size();
    const int start = forward ? 1 : n, finish = forward ? n : 1, stepping = forward ? 1 : -1;
    for (int id = start; n > 0 && id != finish + stepping; id += stepping) {
        const UnitPtr& u = b.tankObjects[id];
        if (u && canMove(*u, b.WhoseTurn)) return u;
    }
    return nullptr;
}

void moveOneUnit(Game& g, const UnitPtr& unit) {
    Unit& u = *unit;
    const Surroundings s = nearestObjects(g, u);
    MoveGoal m;
    chooseGoal(g, u, s, m);
    applyFallbacks(g, s, m);
    decideRetreat(u, s, m);
    clampAndJitter(g, m);
    deployIfNear(g, u, s);
    const float fromX = u.x(), fromY = u.y();
    moveUnit(g, u, m);
    printMove(g, u);
    --u.moves;
    checkStuckLater(g, unit, fromX, fromY);
    turnToGoal(g, u, m);
    scheduleNextShots(g, u, s);
}

}  // namespace

void computerMove(Game& g) {
    BattleState& b = g.battle;
    g.print("Move");
    fogOfWar(g);
    if (battleDecided(g)) return;  // the victory check takes the battle from here
    ++b.movePct;
    showComputerProgress(g);
    const int movers = unitsWithMoves(g);
    g.print("moveCounter = " + std::to_string(movers) + ", WhoseTurn = " + colourText(b.WhoseTurn));
    if (UnitPtr unit = movers > 0 ? nextUnitToMove(g) : nullptr) moveOneUnit(g, unit);
    else endComputerTurn(g);
}

}  // namespace tarvoss
